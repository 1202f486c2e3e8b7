#include "store/sort/ColumnRanks.h"

#include <algorithm>
#include <numeric>

void ColumnRanks::Builder::add(qint64 key, const FieldValue& value)
{
    m_keys.push_back(key);
    m_ranking.add(value);
}

ColumnRanks ColumnRanks::Builder::finish()
{
    ColumnRanks ranks;
    if (std::is_sorted(m_keys.cbegin(), m_keys.cend())) {
        ranks.m_keys = std::move(m_keys);
        ranks.m_ranks = m_ranking.ranks();
        return ranks;
    }
    // A table whose key is not its rowid may be read in another order.
    const std::vector<quint32> ranksAsRead = m_ranking.ranks();
    std::vector<quint32> byKey(m_keys.size());
    std::iota(byKey.begin(), byKey.end(), 0U);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [this](quint32 a, quint32 b) { return m_keys[a] < m_keys[b]; });
    for (quint32 at : byKey) {
        ranks.m_keys.push_back(m_keys[at]);
        ranks.m_ranks.push_back(ranksAsRead[at]);
    }
    return ranks;
}

// Gallops forward from the last key looked up, or searches the whole table for a key below it.
quint32 ColumnRanks::Lookup::rankOf(qint64 key)
{
    const std::vector<qint64>& keys = m_ranks.m_keys;
    auto from = keys.cbegin() + qsizetype(m_at);
    if (m_at >= keys.size() || *from > key)
        from = keys.cbegin();
    size_t step = 1;
    auto to = from;
    while (to != keys.cend() && *to < key) {
        from = to;
        to = size_t(keys.cend() - to) > step ? to + qsizetype(step) : keys.cend();
        step *= 2;
    }
    const auto found = std::lower_bound(from, to, key);
    m_at = size_t(found - keys.cbegin());
    return found != keys.cend() && *found == key ? m_ranks.m_ranks[m_at] : 0;
}
