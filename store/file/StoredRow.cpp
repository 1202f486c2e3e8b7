/*
 * Reads one request by its key through a shared select, either as stored values mapped by column
 * name or as a list that passes through ResultRows and exactValue(). Nothing here begins or ends a
 * transaction; the caller's covers the read.
 */
#include "store/file/StoredRow.h"

#include "store/ListedRequest.h"
#include "store/Schema.h"
#include "store/file/Connection.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// `selected` goes into the SQL as it stands, so column names must already be quoted; only the key
// is bound.
Statement requestByKey(const Connection& connection, qint64 key, const QString& selected)
{
    Statement statement(connection.handle(), u"select %1 from %2 where %3 = :ID"_s.arg(
                                                 selected, Schema::RequestTable, Schema::Number));
    statement.bindText(u"ID"_s, QString::number(key));
    return statement;
}

// `columns` must name the selected columns in their order, since values are matched by position.
StoredValues storedValuesOf(Statement& statement, const QStringList& columns)
{
    StoredValues row;
    if (!statement.step())
        return row;
    for (int column = 0; column < columns.size(); ++column)
        row.insert(columns[column], statement.storedValue(column));
    return row;
}

} // namespace

StoredValues storedRow(const Connection& connection, qint64 key)
{
    Statement statement = requestByKey(connection, key, u"*"_s);
    return storedValuesOf(statement, statement.columnNames());
}

StoredValues storedColumns(const Connection& connection, qint64 key, const QStringList& columns)
{
    Statement statement = requestByKey(connection, key, quotedNames(columns));
    return storedValuesOf(statement, columns);
}

std::optional<QVariantList> exactValuesInTransaction(const Connection& connection, qint64 key,
                                                     const QStringList& columns)
{
    Statement statement = requestByKey(connection, key, quotedNames(columns));
    // Unlike the other two reads, this one takes each value by its column's declared type.
    const ResultRows rows = ResultRows::readAll(statement);
    if (rows.count() == 0)
        return std::nullopt;
    QVariantList values;
    for (int column = 0; column < columns.size(); ++column)
        values.append(exactValue(rows.value(0, column)));
    return values;
}
