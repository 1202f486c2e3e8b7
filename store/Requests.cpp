#include "Requests.h"

#include "Notifier.h"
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

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;

void show(RequestStore& store, const QString& text)
{
    if (store.notifier)
        store.notifier->message(text);
}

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
// again: it is refused as a failed write.
bool refusedForStatus(RequestStore& store, const RequestValues& values)
{
    if (values.statusIndex >= 0 && values.statusIndex <= 4)
        return false;
    show(store, WriteFailed);
    return true;
}

std::pair<QString, QString> idParam(qint64 currentId)
{
    return {u"ID"_s, QString::number(currentId)};
}

// Runs one statement in the transaction and commits it. A failure is shown by the given message
// and never by the database's own text, and the failed write is rolled back: what the user was
// told is not saved must not be saved by the next commit, and must not keep the file locked.
// Nothing else can be lost, since every write that succeeded has been committed at once.
bool writeAndCommit(RequestStore& store, const QString& sql, const Params& params,
                    const QString& failure)
{
    try {
        store.transaction.makeActive();
    } catch (const std::exception&) {
        show(store, u" Не могу создать транзакцию"_s);
        return false;
    }
    try {
        store.lookup.setSql(sql); // closes lookup first
        for (const auto& [name, value] : params)
            store.lookup.setParam(name, value);
        store.lookup.execSql();
        store.transaction.commit(); // closes the list as well; the caller reopens it
        return true;
    } catch (const std::exception&) {
        store.transaction.rollBack();
        show(store, failure);
        return false;
    }
}

} // namespace

bool insertRequest(RequestStore& store, const RequestValues& values)
{
    if (refusedForStatus(store, values))
        return false;
    Params params = requestParams(values);
    params.append({Schema::RequestDate, DateText(QDate::currentDate())});
    return writeAndCommit(
        store,
        u"insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
        u"DateP,DateZ,Flag1) \n"
        u" values (:Art,:ArtInd,:Name,:NameInd,:Who,:WhoInd,:Gde,:GdeInd,:Valuta,:PriceZ,:PriceP,"
        u":Srok,:DateP,:DateZ,:Flag1) ;"_s,
        params, WriteFailed);
}

bool updateRequest(RequestStore& store, const RequestValues& values, qint64 currentId)
{
    if (refusedForStatus(store, values))
        return false;
    Params params = requestParams(values);
    params.append(idParam(currentId));
    return writeAndCommit(
        store,
        u"update T1 set "
        u"Art=:Art,ArtInd=:ArtInd,Name=:Name,NameInd=:NameInd,Who=:Who,WhoInd=:WhoInd,"
        u"Gde=:Gde,GdeInd=:GdeInd,Valuta=:Valuta,PriceZ=:PriceZ,PriceP=:PriceP,Srok=:Srok,"
        u"DateP=:DateP,Flag1=:Flag1 \n"
        u" where Number=:ID ;"_s,
        params, WriteFailed);
}

bool deleteRequest(RequestStore& store, qint64 currentId)
{
    return writeAndCommit(store, u"delete from T1 where Number=:ID "_s, {idParam(currentId)},
                          u"Ошибка удаления данных из БД!"_s);
}
