#include "store/search/SearchIndex.h"

#include "store/Schema.h"
#include "store/file/Statement.h"
#include "store/search/LikeMatching.h"
#include "store/values/PartNumberSeparators.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// Requests read under one lock on the file: some tens of milliseconds of reading.
constexpr int SliceRows = 50000;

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

// Whether this SQLite's LIKE is false for every blob, as Debian builds it.
bool blobsNeverMatch()
{
    static const bool never = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    return never;
}

constexpr int RowIdColumn = 0;
constexpr int NumberColumn = 1;
constexpr int FirstSearchedColumn = 2;
// The part number comes first among the statement's conditions.
constexpr int PartNumberIndex = 0;

} // namespace

SearchIndex::SearchIndex(SearchLimits limits) : m_rowLimit(limits.rows)
{
    for (SearchColumn& column : m_columns)
        column.setTextLimit(limits.textBytes);
}

bool SearchIndex::read(sqlite3* database, const std::atomic_bool& cancelled)
{
    if (!append(database, cancelled))
        return false;
    finishReading();
    return true;
}

bool SearchIndex::append(sqlite3* database, const std::atomic_bool& cancelled)
{
    Statement slice(database, sliceSql());
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancelled)
            return false;
        sqlite3_bind_int64(slice.handle(), 1, from);
        int read = 0;
        while (slice.step()) {
            putRow(slice.handle(), rowCount(), true);
            ++read;
        }
        sqlite3_reset(slice.handle());
        const qint64 last = rowCount() > 0 ? m_rowIds->at(rowCount() - 1) : 0;
        if (read < SliceRows || last == std::numeric_limits<qint64>::max())
            break;
        from = last + 1;
    }
    return true;
}

void SearchIndex::finishReading()
{
    for (SearchColumn& column : m_columns)
        column.finishBuilding();
    m_rowIds->squeeze();
}

void SearchIndex::reread(sqlite3* database, qint64 rowid)
{
    Statement row(database, rowSql());
    sqlite3_bind_int64(row.handle(), 1, rowid);
    const qsizetype position = m_rowIds->lowerBound(rowid);
    const bool listed = position < rowCount() && m_rowIds->at(position) == rowid;
    if (row.step()) {
        putRow(row.handle(), position, !listed);
    } else if (listed) {
        ownRowIds().remove(position);
        for (SearchColumn& column : m_columns)
            column.removeRow(position);
    }
}

// The list keeps a request's key, and the key must be the rowid that orders the table.
void SearchIndex::putRow(sqlite3_stmt* statement, qsizetype position, bool isNew)
{
    const qint64 rowid = sqlite3_column_int64(statement, RowIdColumn);
    if (sqlite3_column_type(statement, NumberColumn) != SQLITE_INTEGER ||
        sqlite3_column_int64(statement, NumberColumn) != rowid)
        throw ShapeError();
    if (isNew && rowCount() >= m_rowLimit)
        throw SearchLimitError();
    if (isNew)
        ownRowIds().insert(position, rowid);
    for (int index = 0; index < ColumnCount; ++index) {
        SearchColumn& column = m_columns[size_t(index)];
        const int field = FirstSearchedColumn + index;
        const quint32 value = index == PartNumberIndex ? partNumberValue(column, statement, field)
                                                       : searchedValue(column, statement, field);
        if (isNew)
            column.insertRow(position, value);
        else
            column.setRow(position, value);
    }
}

// What LIKE reads of a value: numbers and blobs as text, nothing when SQLite cannot convert it.
// A value that never matches is kept as NULL is.
quint32 SearchIndex::searchedValue(SearchColumn& column, sqlite3_stmt* statement, int field)
{
    const int storage = sqlite3_column_type(statement, field);
    if (storage == SQLITE_NULL || (storage == SQLITE_BLOB && blobsNeverMatch()))
        return SearchColumn::Null;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, field));
    return text ? column.addText(text, sqlite3_column_bytes(statement, field)) : SearchColumn::Null;
}

// What the statement's part-number condition compares: replace() reads every value but NULL as
// text, a blob too, and gives it back without the separators.
quint32 SearchIndex::partNumberValue(SearchColumn& column, sqlite3_stmt* statement, int field)
{
    if (sqlite3_column_type(statement, field) == SQLITE_NULL)
        return SearchColumn::Null;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, field));
    if (!text)
        return SearchColumn::Null;
    const QByteArray compared = PartNumberSeparators::removedFromBytes(
        QByteArrayView(text, sqlite3_column_bytes(statement, field)));
    return column.addText(compared.constData(), int(compared.size()));
}

qsizetype SearchIndex::textCount() const
{
    qsizetype texts = 0;
    for (const SearchColumn& column : m_columns)
        texts += column.valueCount() - 1;
    return texts;
}

RowIdList& SearchIndex::ownRowIds()
{
    if (m_rowIds.use_count() > 1)
        m_rowIds = std::make_shared<RowIdList>(*m_rowIds);
    return *m_rowIds;
}

std::vector<quint32> SearchIndex::positionsMatching(const Patterns& patterns) const
{
    const qsizetype rows = rowCount();
    ValueBits listed(rows);
    listed.setAll();
    for (int index = 0; index < ColumnCount; ++index) {
        const SearchColumn& column = m_columns[size_t(index)];
        const QByteArray& pattern = patterns[size_t(index)];
        if (column.hasNulls() || !LikeMatching::matchesEveryText(pattern))
            column.keepRowsWith(column.valuesMatching(pattern), listed);
    }
    return listed.setBelow(quint32(rows));
}
