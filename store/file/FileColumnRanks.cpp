/*
 * Steps through the whole table once, key beside column value, and hands each pair to a builder
 * that turns them into the column's ranks.
 */
#include "store/file/FileColumnRanks.h"

#include "store/Schema.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

using namespace Qt::Literals::StringLiterals;

std::optional<ColumnRanks> readColumnRanks(sqlite3* database, const QString& column)
{
    Statement statement(database, u"select %1, %2 from %3"_s.arg(Schema::Number, quotedName(column),
                                                                 Schema::RequestTable));
    ResultRows row(statement.columnTypes());
    if (row.type(0) != FieldType::Integer)
        return std::nullopt;
    ColumnRanks::Builder ranks(row.type(1));
    while (statement.step()) {
        // The buffer is emptied before each append, so row 0 is the one just stepped to.
        row.clear();
        row.append(statement.handle());
        ranks.add(row.value(0, 0).integer, row.value(0, 1));
    }
    return ranks.finish();
}
