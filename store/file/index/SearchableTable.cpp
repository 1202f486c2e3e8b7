#include "store/file/index/SearchableTable.h"

#include "store/Schema.h"
#include "store/file/ListStatement.h"
#include "store/file/Statement.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

// Exactly one table of that name, in the main file, with rowids.
bool isOrdinaryTable(sqlite3* database)
{
    Statement tables(database, QStringLiteral("pragma table_list(%1)").arg(Schema::RequestTable));
    int count = 0;
    bool ordinary = false;
    while (tables.step()) {
        ++count;
        ordinary = columnText(tables.handle(), 0) == QStringLiteral("main") &&
                   columnText(tables.handle(), 2) == QStringLiteral("table") &&
                   sqlite3_column_int(tables.handle(), 4) == 0;
    }
    return count == 1 && ordinary;
}

// A column called rowid would hide the rowid the index reads.
bool hasNoRowidColumn(sqlite3* database)
{
    Statement columns(database, QStringLiteral("pragma table_xinfo(%1)").arg(Schema::RequestTable));
    while (columns.step()) {
        if (columnText(columns.handle(), 1).compare(QStringLiteral("rowid"), Qt::CaseInsensitive) ==
            0)
            return false;
    }
    return true;
}

// A unique constraint of the table may carry ON CONFLICT REPLACE, and a trigger may do
// anything: both can delete rows without the program being told.
bool hasNoHiddenWrites(sqlite3* database)
{
    Statement indexes(database, QStringLiteral("pragma index_list(%1)").arg(Schema::RequestTable));
    while (indexes.step()) {
        if (columnText(indexes.handle(), 3) != QStringLiteral("c"))
            return false;
    }
    Statement triggers(database, QStringLiteral("select 1 from sqlite_schema where type = "
                                                "'trigger' and tbl_name = ?1 collate nocase"));
    const QByteArray table = Schema::RequestTable.toUtf8();
    sqlite3_bind_text(triggers.handle(), 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    return !triggers.step();
}

// For every status the list can ask for, SQLite reads the whole table in rowid order.
bool isListedInRowidOrder(sqlite3* database)
{
    for (const std::optional<int> status :
         {std::optional<int>(), std::optional<int>(0), std::optional<int>(1), std::optional<int>(2),
          std::optional<int>(3), std::optional<int>(4)}) {
        Statement plan(database, QStringLiteral("explain query plan ") + ListStatement::Text);
        RequestFilter everyText;
        everyText.status = status;
        ListStatement::bindFilter(plan, everyText);
        int steps = 0;
        while (plan.step()) {
            if (++steps > 1 ||
                columnText(plan.handle(), 3) != QStringLiteral("SCAN ") + Schema::RequestTable)
                return false;
        }
        if (steps != 1)
            return false;
    }
    return true;
}

} // namespace

bool isSearchableTable(sqlite3* database)
{
    return isPlainRowidTable(database) && isListedInRowidOrder(database);
}

bool isPlainRowidTable(sqlite3* database)
{
    return isOrdinaryTable(database) && hasNoRowidColumn(database) && hasNoHiddenWrites(database);
}
