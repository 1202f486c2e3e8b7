#include "store/sort/ColumnRanks.h"

#include "store/file/ResultRows.h"
#include "store/Schema.h"
#include "store/file/Statement.h"
#include "store/sort/ValueRanking.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

std::optional<ColumnRanks> ColumnRanks::read(sqlite3* database, const QString& column)
{
    Statement statement(database, u"select %1, %2 from %3"_s.arg(Schema::Number, quotedName(column),
                                                                 Schema::RequestTable));
    ResultRows row(statement.columnTypes());
    if (row.type(0) != FieldType::Integer)
        return std::nullopt;
    ValueRanking ranking(row.type(1));
    std::vector<qint64> keys;
    while (statement.step()) {
        row.clear();
        row.append(statement.handle());
        keys.push_back(row.value(0, 0).integer);
        ranking.add(row.value(0, 1));
    }
    ColumnRanks ranks;
    if (std::is_sorted(keys.cbegin(), keys.cend())) {
        ranks.m_keys = std::move(keys);
        ranks.m_ranks = ranking.ranks();
        return ranks;
    }
    // A table whose key is not its rowid may be read in another order.
    const std::vector<quint32> ranksAsRead = ranking.ranks();
    std::vector<quint32> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0U);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    for (quint32 at : byKey) {
        ranks.m_keys.push_back(keys[at]);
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
