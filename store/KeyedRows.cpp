#include "KeyedRows.h"

#include <sqlite3.h>

namespace {

// Enough for every row a grid shows at once, several times over.
constexpr int CachedRows = 512;

} // namespace

KeyedRows::KeyedRows(Statement lookup, QList<FieldType> types, int keyColumn)
    : m_lookup(std::move(lookup)), m_keyColumn(keyColumn), m_cache(std::move(types))
{
}

FieldValue KeyedRows::value(int row, int column) const
{
    if (column == m_keyColumn) {
        FieldValue key;
        key.type = FieldType::Integer;
        key.isNull = false;
        key.integer = m_keys[static_cast<size_t>(row)];
        return key;
    }
    return m_cache.value(cachedRow(row), column);
}

// A row that has gone from the table since it was listed reads as NULLs. So does one that cannot
// be read just now (another copy of the program holds the file), but that one is asked for again
// next time: the grid asks while it paints, where no error can be reported. The lookup is reset
// at once, so that it holds no lock on the file between paints.
int KeyedRows::cachedRow(int row) const
{
    const auto cached = m_cacheIndex.constFind(row);
    if (cached != m_cacheIndex.cend())
        return *cached;
    if (m_cache.count() >= CachedRows) {
        m_cache.clear();
        m_cacheIndex.clear();
    }
    sqlite3_stmt* lookup = m_lookup.handle();
    sqlite3_bind_int64(lookup, 1, m_keys[static_cast<size_t>(row)]);
    bool readable = true;
    try {
        if (m_lookup.step())
            m_cache.append(lookup);
        else
            m_cache.appendNulls();
    } catch (const std::exception&) {
        m_cache.appendNulls();
        readable = false;
    }
    sqlite3_reset(lookup);
    if (readable)
        m_cacheIndex.insert(row, m_cache.count() - 1);
    return m_cache.count() - 1;
}
