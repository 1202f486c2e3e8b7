// Sorts a list by one of its columns, keeping the stored order among requests that compare
// equal. A long list is sorted by the ranks of the whole table's column, read once and kept
// until the table changes; a short one by its own values.
#pragma once

#include "store/ListOrder.h"
#include "store/ListedRequests.h"
#include "store/sort/ColumnRanks.h"
#include "store/sort/SortSource.h"

#include <optional>

class ListSorter
{
public:
    // A list shorter than this reads its own values rather than the whole table's column,
    // unless the column's ranks are at hand.
    static constexpr int DefaultShortList = 20000;

    explicit ListSorter(SortSource& source) : m_source(source) {}

    // The list in the order; a column it does not have leaves it in the stored order. Call it
    // in the read that listed it. Throws DbError, and RowReadError when a row cannot be read.
    ListedRequests sorted(ListedRequests list, const ListOrder& order);

    void setShortList(int rows) { m_shortList = rows; }
    // How many times a whole column was read.
    int columnReads() const { return m_columnReads; }

private:
    // What the ranks were read from: a column of one state of the table.
    struct RankedColumn {
        QString column;
        SortSource::State table;
        bool operator==(const RankedColumn& other) const
        {
            return column == other.column && table == other.table;
        }
    };

    std::vector<quint32> ranksOfListedValues(const ListedRequests& list, int column) const;
    std::vector<quint32> ranksOfTableValues(const ListedRequests& list, const RankedColumn& ranked);
    const ColumnRanks* tableRanks(const RankedColumn& ranked);

    SortSource& m_source;
    int m_shortList = DefaultShortList;
    std::optional<ColumnRanks> m_ranks;
    RankedColumn m_rankedColumn;
    int m_columnReads = 0;
};
