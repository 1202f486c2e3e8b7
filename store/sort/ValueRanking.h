// Ranks a column's values in the order the grid shows them: NULL first, then numbers as numbers,
// dates as dates, and texts as the user's language sorts them. Values that compare equal share a
// rank, so a sort by rank that keeps ties in place is a stable sort by value.
#pragma once

#include "store/sort/DistinctTexts.h"
#include "store/values/FieldValue.h"

#include <vector>

class ValueRanking
{
public:
    explicit ValueRanking(FieldType type);

    // The next value; its rank is at its position among the values added.
    void add(const FieldValue& value);
    // The rank of each value added, in the order added, from 0 (NULL) up.
    std::vector<quint32> ranks() const;

private:
    std::vector<quint32> textRanks() const;
    std::vector<quint32> numberRanks() const;

    FieldType m_type;
    std::vector<bool> m_null;
    // Texts: each distinct text once, and the number of each value's text among them.
    DistinctTexts m_distinctTexts;
    std::vector<quint32> m_textOfValue;
    // Integers, numbers and dates, each as a number that orders as it does.
    std::vector<double> m_numbers;
    std::vector<qint64> m_integers;
};

// The positions of the ranks in the order of the ranks, up or down, positions of equal rank in
// the order given: a counting sort, one pass whatever the length.
std::vector<quint32> stableOrderByRank(const std::vector<quint32>& ranks, bool descending);
