#include "Requests.h"

#include "RequestStore.h"
#include "Schema.h"
#include "SearchKey.h"

#include <QList>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Named text parameters of a write; a parameter left out is stored as NULL.
using Params = QList<std::pair<QString, QString>>;

QString storedDate(const QDate& date)
{
    return DateText(date.isValid() ? date : dateZero());
}

// The columns an insert and an update both write.
Params requestParams(const RequestValues& values)
{
    Params params = {
        {Schema::PartNumber, values.partNumber},
        {Schema::PartNumberKey, SearchKey(values.partNumber)},
        {Schema::Name, values.name},
        {Schema::NameKey, SearchKey(values.name)},
        {Schema::Customer, values.customer},
        {Schema::CustomerKey, SearchKey(values.customer)},
        {Schema::Supplier, values.supplier},
        {Schema::SupplierKey, SearchKey(values.supplier)},
        {Schema::Currency, values.currency},
        {Schema::PurchasePrice, values.purchasePriceText},
        {Schema::SalePrice, values.salePriceText},
        {Schema::DeliveryTerms, values.deliveryTerms},
        {Schema::PriceDate, storedDate(values.priceDate)},
        {Schema::Status, QString::number(values.statusIndex)},
    };
    return params;
}

// A request without one of the five statuses would be stored with none and never be listed
// again: it is refused.
bool hasStatus(const RequestValues& values)
{
    return values.statusIndex >= 0 && values.statusIndex <= 4;
}

std::pair<QString, QString> idParam(qint64 currentId)
{
    return {u"ID"_s, QString::number(currentId)};
}

// Runs one statement in the transaction and commits it. A failure is reported as the given one,
// never with the database's own text, and the failed write is rolled back: what the user was
// told is not saved must not be saved by the next commit, and must not keep the file locked.
// Nothing else can be lost, since every write that succeeded has been committed at once.
WriteFailure writeAndCommit(RequestStore& store, const QString& sql, const Params& params,
                            WriteFailure failure)
{
    try {
        store.transaction.makeActive();
    } catch (const std::exception&) {
        return WriteFailure::NoTransaction;
    }
    try {
        store.lookup.setSql(sql); // closes lookup first
        for (const auto& [name, value] : params)
            store.lookup.setParam(name, value);
        store.lookup.execSql();
        store.transaction.commit(); // closes the list as well; the caller reopens it
        return WriteFailure::None;
    } catch (const std::exception&) {
        store.transaction.rollBack();
        return failure;
    }
}

} // namespace

WriteFailure insertRequest(RequestStore& store, const RequestValues& values)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    Params params = requestParams(values);
    params.append({Schema::RequestDate, DateText(QDate::currentDate())});
    return writeAndCommit(
        store,
        u"insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
        u"DateP,DateZ,Flag1) \n"
        u" values (:Art,:ArtInd,:Name,:NameInd,:Who,:WhoInd,:Gde,:GdeInd,:Valuta,:PriceZ,:PriceP,"
        u":Srok,:DateP,:DateZ,:Flag1) ;"_s,
        params, WriteFailure::SaveFailed);
}

WriteFailure updateRequest(RequestStore& store, const RequestValues& values, qint64 currentId)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    Params params = requestParams(values);
    params.append(idParam(currentId));
    return writeAndCommit(
        store,
        u"update T1 set "
        u"Art=:Art,ArtInd=:ArtInd,Name=:Name,NameInd=:NameInd,Who=:Who,WhoInd=:WhoInd,"
        u"Gde=:Gde,GdeInd=:GdeInd,Valuta=:Valuta,PriceZ=:PriceZ,PriceP=:PriceP,Srok=:Srok,"
        u"DateP=:DateP,Flag1=:Flag1 \n"
        u" where Number=:ID ;"_s,
        params, WriteFailure::SaveFailed);
}

WriteFailure deleteRequest(RequestStore& store, qint64 currentId)
{
    return writeAndCommit(store, u"delete from T1 where Number=:ID "_s, {idParam(currentId)},
                          WriteFailure::DeleteFailed);
}
