#include "store/ListedRequest.h"

#include "store/Query.h"
#include "store/RequestStore.h"
#include "store/Schema.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The value exactly as read, so that any change of a stored value, its NULL included, shows.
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

QVariantList currentRowValues(const Query& query, const QStringList& columns)
{
    QVariantList values;
    for (const QString& column : columns)
        values.append(exactValue(query.fieldByName(column)));
    return values;
}

QString rereadStatement(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(u'"' + QString(column).replace(u'"', u"\"\""_s) + u'"');
    return u"select "_s + quoted.join(u',') + u" from T1 where Number = :ID"_s;
}

} // namespace

ListedRequest currentListedRequest(const Query& list)
{
    ListedRequest listed;
    if (!list.isOpen() || list.recNo() == 0 || list.fieldIndex(Schema::Number) < 0)
        return listed;
    listed.key = list.fieldByName(Schema::Number).asInteger();
    listed.columns = list.fieldNames();
    listed.values = currentRowValues(list, listed.columns);
    return listed;
}

StoredState storedStateOf(RequestStore& store, const ListedRequest& listed)
{
    if (listed.values.isEmpty())
        return StoredState::AsListed;
    Query& reread = store.lookup;
    reread.setSql(rereadStatement(listed.columns));
    reread.setParam(u"ID"_s, QString::number(listed.key));
    reread.open();
    const StoredState state = reread.isEmpty() ? StoredState::Gone
                              : currentRowValues(reread, listed.columns) == listed.values
                                  ? StoredState::AsListed
                                  : StoredState::Changed;
    reread.close();
    return state;
}
