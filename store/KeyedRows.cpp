#include "KeyedRows.h"

#include "Connection.h"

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

FieldValue KeyedRows::value(int row, int column) const
{
    return valueOf(row, column, Waiting::Allowed);
}

FieldValue KeyedRows::valueWithoutWaiting(int row, int column) const
{
    return valueOf(row, column, Waiting::NotAllowed);
}

bool KeyedRows::takeRowsLeftUnread() const
{
    return std::exchange(m_rowsLeftUnread, false);
}

FieldValue KeyedRows::valueOf(int row, int column, Waiting waiting) const
{
    if (column == m_keyColumn)
        return keyValue(row);
    const std::optional<int> cached = cachedRow(row, waiting);
    if (cached)
        return m_cache.value(*cached, column);
    FieldValue unread;
    unread.type = m_cache.type(column);
    return unread;
}

FieldValue KeyedRows::keyValue(int row) const
{
    FieldValue key;
    key.type = FieldType::Integer;
    key.isNull = false;
    key.integer = m_keys.at(row);
    return key;
}

// A row that has gone from the table since it was listed reads as NULLs. A row that cannot be
// read just now (another program holds the file) is not kept, and is asked for again next time.
std::optional<int> KeyedRows::cachedRow(int row, Waiting waiting) const
{
    const auto cached = m_cacheIndex.constFind(row);
    if (cached != m_cacheIndex.cend())
        return *cached;
    if (waiting == Waiting::NotAllowed && !m_retryAfter.hasExpired()) {
        m_rowsLeftUnread = true;
        return std::nullopt;
    }
    if (m_cache.count() >= CachedRows) {
        m_cache.clear();
        m_cacheIndex.clear();
    }
    if (!readIntoCache(row, waiting)) {
        if (waiting == Waiting::NotAllowed) {
            m_retryAfter.setRemainingTime(RetryAfterMs);
            m_rowsLeftUnread = true;
        }
        return std::nullopt;
    }
    m_cacheIndex.insert(row, m_cache.count() - 1);
    return m_cache.count() - 1;
}

// The lookup is reset at once, so that it holds no lock on the file between paints.
bool KeyedRows::readIntoCache(int row, Waiting waiting) const
{
    sqlite3_stmt* lookup = m_lookup.handle();
    std::optional<NoBusyWait> noWait;
    if (waiting == Waiting::NotAllowed)
        noWait.emplace(sqlite3_db_handle(lookup));
    sqlite3_bind_int64(lookup, 1, m_keys.at(row));
    bool readable = true;
    try {
        if (m_lookup.step())
            m_cache.append(lookup);
        else
            m_cache.appendNulls();
    } catch (const std::exception&) {
        readable = false;
    }
    sqlite3_reset(lookup);
    return readable;
}
