#include "store/sort/ListSorter.h"

#include "store/sort/ValueRanking.h"

// The table's ranks are read only when they are not at hand and the list is long: reading a
// short list's rows one by one costs less than reading the whole table.
ListedRequests ListSorter::sorted(ListedRequests list, const ListOrder& order)
{
    const int column = list.column(order.column);
    if (order.isStored() || column < 0)
        return list;
    const RankedColumn ranked{order.column, m_source.tableState()};
    const bool ranksAtHand = m_ranks && m_rankedColumn == ranked;
    std::vector<quint32> ranks;
    if (ranksAtHand || list.count() >= m_shortList)
        ranks = ranksOfTableValues(list, ranked);
    if (ranks.empty())
        ranks = ranksOfListedValues(list, column);
    list.reorder(stableOrderByRank(ranks, order.descending));
    return list;
}

std::vector<quint32> ListSorter::ranksOfListedValues(const ListedRequests& list, int column) const
{
    if (list.isEmpty())
        return {};
    ValueRanking ranking(list.value(0, column).type);
    for (int row = 0; row < list.count(); ++row)
        ranking.add(list.value(row, column));
    return ranking.ranks();
}

// Empty when the table's ranks cannot serve the list.
std::vector<quint32> ListSorter::ranksOfTableValues(const ListedRequests& list,
                                                    const RankedColumn& ranked)
{
    const ColumnRanks* table = tableRanks(ranked);
    if (!table)
        return {};
    std::vector<quint32> ranks(size_t(list.count()));
    ColumnRanks::Lookup lookup(*table);
    for (int row = 0; row < list.count(); ++row)
        ranks[size_t(row)] = lookup.rankOf(list.key(row));
    return ranks;
}

const ColumnRanks* ListSorter::tableRanks(const RankedColumn& ranked)
{
    if (!m_ranks || !(ranked == m_rankedColumn)) {
        m_ranks.reset();
        m_ranks = m_source.columnRanks(ranked.column);
        m_rankedColumn = ranked;
        ++m_columnReads;
    }
    return m_ranks ? &*m_ranks : nullptr;
}
