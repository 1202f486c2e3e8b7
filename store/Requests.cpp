#include "Requests.h"

#include "Notifier.h"
#include "Schema.h"
#include "SearchKey.h"
#include "Tdm1.h"

#include <QList>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Named text parameters of a write; a parameter left out is stored as NULL.
using Params = QList<std::pair<QString, QString>>;

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;

void show(Tdm1& dm, const QString& text)
{
    if (dm.notifier)
        dm.notifier->message(text);
}

QString storedDate(const QDate& date)
{
    return DateText(date.isValid() ? date : dateZero());
}

// The columns an insert and an update both write.
Params requestParams(const RequestValues& values)
{
    Params params = {
        {Schema::Art, values.Art},
        {Schema::ArtInd, SearchKey(values.Art)},
        {Schema::Name, values.Name},
        {Schema::NameInd, SearchKey(values.Name)},
        {Schema::Who, values.Who},
        {Schema::WhoInd, SearchKey(values.Who)},
        {Schema::Gde, values.Gde},
        {Schema::GdeInd, SearchKey(values.Gde)},
        {Schema::Valuta, values.Valuta},
        {Schema::PriceZ, values.PriceZText},
        {Schema::PriceP, values.PricePText},
        {Schema::Srok, values.Srok},
        {Schema::DateP, storedDate(values.DateP)},
        {Schema::Flag1, QString::number(values.StatusIndex)},
    };
    return params;
}

// A request without one of the five statuses would be stored with none and never be listed
// again: it is refused as a failed write.
bool refusedForStatus(Tdm1& dm, const RequestValues& values)
{
    if (values.StatusIndex >= 0 && values.StatusIndex <= 4)
        return false;
    show(dm, WriteFailed);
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
bool writeAndCommit(Tdm1& dm, const QString& sql, const Params& params, const QString& failure)
{
    try {
        dm.T1.makeActive();
    } catch (const std::exception&) {
        show(dm, u" Не могу создать транзакцию"_s);
        return false;
    }
    try {
        dm.QEdit.setSql(sql); // closes QEdit first
        for (const auto& [name, value] : params)
            dm.QEdit.setParam(name, value);
        dm.QEdit.execSql();
        dm.T1.commit(); // closes the list as well; the caller reopens it
        return true;
    } catch (const std::exception&) {
        dm.T1.rollBack();
        show(dm, failure);
        return false;
    }
}

} // namespace

bool InsertRequest(Tdm1& dm, const RequestValues& values)
{
    if (refusedForStatus(dm, values))
        return false;
    Params params = requestParams(values);
    params.append({Schema::DateZ, DateText(QDate::currentDate())});
    return writeAndCommit(
        dm,
        u"insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
        u"DateP,DateZ,Flag1) \n"
        u" values (:Art,:ArtInd,:Name,:NameInd,:Who,:WhoInd,:Gde,:GdeInd,:Valuta,:PriceZ,:PriceP,"
        u":Srok,:DateP,:DateZ,:Flag1) ;"_s,
        params, WriteFailed);
}

bool UpdateRequest(Tdm1& dm, const RequestValues& values, qint64 currentId)
{
    if (refusedForStatus(dm, values))
        return false;
    Params params = requestParams(values);
    params.append(idParam(currentId));
    return writeAndCommit(
        dm,
        u"update T1 set "
        u"Art=:Art,ArtInd=:ArtInd,Name=:Name,NameInd=:NameInd,Who=:Who,WhoInd=:WhoInd,"
        u"Gde=:Gde,GdeInd=:GdeInd,Valuta=:Valuta,PriceZ=:PriceZ,PriceP=:PriceP,Srok=:Srok,"
        u"DateP=:DateP,Flag1=:Flag1 \n"
        u" where Number=:ID ;"_s,
        params, WriteFailed);
}

bool DeleteRequest(Tdm1& dm, qint64 currentId)
{
    return writeAndCommit(dm, u"delete from T1 where Number=:ID "_s, {idParam(currentId)},
                          u"Ошибка удаления данных из БД!"_s);
}
