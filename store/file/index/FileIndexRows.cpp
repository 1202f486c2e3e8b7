#include "store/file/index/FileIndexRows.h"

#include "store/Schema.h"
#include "store/file/Statement.h"
#include "store/search/SearchIndex.h"

#include <sqlite3.h>

#include <limits>

namespace {

// Requests read under one lock on the file: some tens of milliseconds of reading.
constexpr int SliceRows = 50000;

constexpr int RowIdColumn = 0;
constexpr int NumberColumn = 1;
constexpr int FirstSearchedColumn = 2;

QString searchedColumns()
{
    return QStringLiteral("rowid, %1, %2, %3, %4, %5, %6 from %7")
        .arg(Schema::Number, Schema::PartNumberKey, Schema::NameKey, Schema::CustomerKey,
             Schema::SupplierKey, Schema::Status, Schema::RequestTable);
}

// The rows from rowid ?1 on, in the table's order.
QString sliceSql()
{
    return QStringLiteral("select %1 where rowid >= ?1 order by rowid limit %2")
        .arg(searchedColumns())
        .arg(SliceRows);
}

QString rowSql()
{
    return QStringLiteral("select %1 where rowid = ?1").arg(searchedColumns());
}

// The bytes LIKE reads of a value: a number's as SQLite writes it out, nothing when SQLite cannot
// convert it. Its storage class is asked first: reading it as text converts it.
LikeValue likeValue(sqlite3_stmt* statement, int column)
{
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    const QByteArrayView bytes(text, sqlite3_column_bytes(statement, column));
    return storage == SQLITE_BLOB ? LikeValue::blob(bytes) : LikeValue::text(bytes);
}

IndexedRow indexedRow(sqlite3_stmt* statement)
{
    IndexedRow row;
    for (size_t index = 0; index < row.size(); ++index)
        row[index] = likeValue(statement, FirstSearchedColumn + int(index));
    return row;
}

// The list keeps a request's key, and the key must be the rowid that orders the table.
qint64 keyOf(sqlite3_stmt* statement)
{
    const qint64 rowid = sqlite3_column_int64(statement, RowIdColumn);
    if (sqlite3_column_type(statement, NumberColumn) != SQLITE_INTEGER ||
        sqlite3_column_int64(statement, NumberColumn) != rowid)
        throw ShapeError();
    return rowid;
}

} // namespace

namespace FileIndexRows {

bool appendAll(sqlite3* database, SearchIndex& index, const std::atomic_bool& cancelled)
{
    Statement slice(database, sliceSql());
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancelled)
            return false;
        sqlite3_bind_int64(slice.handle(), 1, from);
        int read = 0;
        qint64 last = 0;
        while (slice.step()) {
            last = keyOf(slice.handle());
            index.appendRow(last, indexedRow(slice.handle()));
            ++read;
        }
        sqlite3_reset(slice.handle());
        if (read < SliceRows || last == std::numeric_limits<qint64>::max())
            return true;
        from = last + 1;
    }
}

void reread(sqlite3* database, SearchIndex& index, qint64 rowid)
{
    Statement row(database, rowSql());
    sqlite3_bind_int64(row.handle(), 1, rowid);
    if (row.step())
        index.putRow(keyOf(row.handle()), indexedRow(row.handle()));
    else
        index.removeRow(rowid);
}

} // namespace FileIndexRows
