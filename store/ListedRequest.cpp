#include "store/ListedRequest.h"

#include "store/ListedRequests.h"
#include "store/RequestStore.h"
#include "store/file/ResultRows.h"
#include "store/Schema.h"
#include "store/server/ServerWrites.h"
#include "store/file/Statement.h"

using namespace Qt::Literals::StringLiterals;

QVariant exactValue(const FieldValue& value)
{
    if (value.isNull)
        return {};
    switch (value.type) {
    case FieldType::Integer:
        return value.integer;
    case FieldType::Float:
        return value.real;
    case FieldType::Date:
        return value.date;
    case FieldType::Text:
        break;
    }
    return value.text.toByteArray();
}

namespace {

QString rereadStatement(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quotedName(column));
    return u"select "_s + quoted.join(u',') + u" from T1 where Number = :ID"_s;
}

} // namespace

ListedRequest listedRequest(const ListedRequests& list, int row)
{
    ListedRequest listed;
    if (row < 0 || row >= list.count() || list.column(Schema::Number) < 0)
        return listed;
    listed.key = list.key(row);
    listed.columns = list.columns();
    for (int column = 0; column < listed.columns.size(); ++column)
        listed.values.append(exactValue(list.value(row, column)));
    return listed;
}

StoredState storedStateInTransaction(const Connection& connection, const ListedRequest& listed)
{
    if (listed.values.isEmpty())
        return StoredState::AsListed;
    Statement reread(connection.handle(), rereadStatement(listed.columns));
    reread.bindText(u"ID"_s, QString::number(listed.key));
    const ResultRows rows = ResultRows::readAll(reread);
    if (rows.count() == 0)
        return StoredState::Gone;
    QVariantList stored;
    for (int column = 0; column < listed.columns.size(); ++column)
        stored.append(exactValue(rows.value(0, column)));
    return stored == listed.values ? StoredState::AsListed : StoredState::Changed;
}

StoredState storedStateOf(RequestStore& store, const ListedRequest& listed)
{
    if (listed.values.isEmpty())
        return StoredState::AsListed;
    if (store.server())
        return storedStateOnServer(*store.server(), listed);
    store.transaction.makeActive();
    const StoredState state = storedStateInTransaction(store.connection, listed);
    store.transaction.endIfOnlyRead();
    return state;
}
