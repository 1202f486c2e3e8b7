#include "store/file/KeyedRows.h"

#include "store/DbError.h"
#include "store/file/Connection.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

// Enough for every row a grid shows at once, several times over.
constexpr int CachedRows = 512;
// Rows read at once when they are asked for in order, as an export or a scroll reads them.
constexpr int RowsReadAhead = 256;
// A run is read by its key range only when the range holds not many more rows than the run.
constexpr qint64 RangeRowsPerRunRow = 4;
// How long a held file is taken as still held: one repaint asks for every role of every row it
// shows, and trying the file again for each would add up to a freeze of its own.
constexpr int RetryAfterMs = 200;

} // namespace

KeyedRows::KeyedRows(Statement lookup, std::optional<Statement> rangeLookup, QList<FieldType> types,
                     int keyColumn, ListedKeys keys)
    : m_lookup(std::move(lookup)), m_rangeLookup(std::move(rangeLookup)), m_keyColumn(keyColumn),
      m_keys(std::move(keys)), m_cache(std::move(types))
{
}

// A row is read whole, by one statement, the first time one of its values is asked for: a row
// that cannot be read costs a command one busy timeout, not one per column.
FieldValue KeyedRows::value(int row, int column) const
{
    if (column == m_keyColumn)
        return keyValue(row);
    return m_cache.value(cachedRow(row), column);
}

FieldValue KeyedRows::valueWithoutWaiting(int row, int column) const
{
    if (column == m_keyColumn)
        return keyValue(row);
    const std::optional<int> cached = cachedRowWithoutWaiting(row);
    if (cached)
        return m_cache.value(*cached, column);
    FieldValue unread;
    unread.type = m_cache.type(column);
    return unread;
}

bool KeyedRows::takeRowsLeftUnread() const
{
    return std::exchange(m_rowsLeftUnread, false);
}

FieldValue KeyedRows::keyValue(int row) const
{
    FieldValue key;
    key.type = FieldType::Integer;
    key.isNull = false;
    key.integer = m_keys.at(row);
    return key;
}

// The values of a row are asked for one after another: the row last found is found at once.
std::optional<int> KeyedRows::foundInCache(int row) const
{
    if (row != m_lastFound.row) {
        const auto cached = m_cacheIndex.constFind(row);
        if (cached == m_cacheIndex.cend())
            return std::nullopt;
        m_lastFound = {row, *cached};
    }
    return m_lastFound.index;
}

int KeyedRows::cachedRow(int row) const
{
    if (const std::optional<int> cached = foundInCache(row))
        return *cached;
    try {
        return readIntoCache(row);
    } catch (const DbError& error) {
        throw RowReadError(QString::fromUtf8(error.what()));
    }
}

// A row that cannot be read just now (another program holds the file) is not kept, and is asked
// for again once the file has had time to come free.
std::optional<int> KeyedRows::cachedRowWithoutWaiting(int row) const
{
    if (const std::optional<int> cached = foundInCache(row))
        return cached;
    if (!m_retryAfter.hasExpired()) {
        m_rowsLeftUnread = true;
        return std::nullopt;
    }
    try {
        const NoBusyWait noWait(sqlite3_db_handle(m_lookup.handle()));
        return readIntoCache(row);
    } catch (const std::exception&) {
        m_retryAfter.setRemainingTime(RetryAfterMs);
        m_rowsLeftUnread = true;
        return std::nullopt;
    }
}

// A row that has gone from the table since it was listed reads as NULLs. The lookup is reset at
// once, so that it holds no lock on the file between paints. Throws DbError when the row cannot
// be read.
int KeyedRows::readIntoCache(int row) const
{
    const int count = row == m_nextUnread ? rowsToReadAhead(row) : 1;
    if (m_cache.count() + count > CachedRows) {
        m_cache.clear();
        m_cacheIndex.clear();
        m_lastFound = {};
    }
    m_nextUnread = -1;
    if (count > 1)
        readRun(row, count);
    else
        readOne(row);
    m_nextUnread = row + count;
    return m_cacheIndex.value(row);
}

// The rows from this one on whose keys ascend, when their key range is read at little cost; 1
// otherwise.
int KeyedRows::rowsToReadAhead(int row) const
{
    if (!m_rangeLookup)
        return 1;
    const int last = std::min(row + RowsReadAhead, m_keys.count()) - 1;
    int end = row;
    while (end < last && m_keys.at(end + 1) > m_keys.at(end))
        ++end;
    const quint64 span = quint64(m_keys.at(end)) - quint64(m_keys.at(row));
    return span < quint64(end - row + 1) * RangeRowsPerRunRow ? end - row + 1 : 1;
}

void KeyedRows::readOne(int row) const
{
    sqlite3_stmt* lookup = m_lookup.handle();
    sqlite3_bind_int64(lookup, 1, m_keys.at(row));
    const auto reset = qScopeGuard([lookup] { sqlite3_reset(lookup); });
    putInCache(row, m_lookup.step() ? lookup : nullptr);
}

// The rows' key range in key order: each listed key takes the row with that key, or NULLs when
// the table no longer has one.
void KeyedRows::readRun(int row, int count) const
{
    sqlite3_stmt* range = m_rangeLookup->handle();
    sqlite3_bind_int64(range, 1, m_keys.at(row));
    sqlite3_bind_int64(range, 2, m_keys.at(row + count - 1));
    const auto reset = qScopeGuard([range] { sqlite3_reset(range); });
    int next = row;
    const int end = row + count;
    while (next < end && m_rangeLookup->step()) {
        const qint64 key = sqlite3_column_int64(range, m_keyColumn);
        for (; next < end && m_keys.at(next) < key; ++next)
            putInCache(next, nullptr);
        if (next < end && m_keys.at(next) == key)
            putInCache(next++, range);
    }
    for (; next < end; ++next)
        putInCache(next, nullptr);
}

void KeyedRows::putInCache(int row, sqlite3_stmt* found) const
{
    if (found)
        m_cache.append(found);
    else
        m_cache.appendNulls();
    m_cacheIndex.insert(row, m_cache.count() - 1);
}
