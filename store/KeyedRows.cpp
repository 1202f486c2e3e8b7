#include "store/KeyedRows.h"

#include "store/Connection.h"
#include "store/DbError.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <utility>

namespace {

// Enough for every row a grid shows at once, several times over.
constexpr int CachedRows = 512;
// How long a held file is taken as still held: one repaint asks for every role of every row it
// shows, and trying the file again for each would add up to a freeze of its own.
constexpr int RetryAfterMs = 200;

} // namespace

KeyedRows::KeyedRows(Statement lookup, QList<FieldType> types, int keyColumn, ListedKeys keys)
    : m_lookup(std::move(lookup)), m_keyColumn(keyColumn), m_keys(std::move(keys)),
      m_cache(std::move(types))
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

int KeyedRows::cachedRow(int row) const
{
    const auto cached = m_cacheIndex.constFind(row);
    if (cached != m_cacheIndex.cend())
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
    const auto cached = m_cacheIndex.constFind(row);
    if (cached != m_cacheIndex.cend())
        return *cached;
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
    if (m_cache.count() >= CachedRows) {
        m_cache.clear();
        m_cacheIndex.clear();
    }
    sqlite3_stmt* lookup = m_lookup.handle();
    sqlite3_bind_int64(lookup, 1, m_keys.at(row));
    const auto reset = qScopeGuard([lookup] { sqlite3_reset(lookup); });
    if (m_lookup.step())
        m_cache.append(lookup);
    else
        m_cache.appendNulls();
    m_cacheIndex.insert(row, m_cache.count() - 1);
    return m_cache.count() - 1;
}
