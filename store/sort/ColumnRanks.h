// The rank of every stored request's value in one column, by the request's key, read from the
// whole table: a long list is sorted by looking its requests up here, without reading a row of
// it. Ranks order as ValueRanking orders.
#pragma once

#include "store/sort/ValueRanking.h"
#include "store/values/FieldValue.h"

#include <QString>

#include <optional>
#include <vector>

class ColumnRanks
{
public:
    // Ranks the column of every request as its values are read, in any order of keys.
    class Builder
    {
    public:
        explicit Builder(FieldType type) : m_ranking(type) {}
        void add(qint64 key, const FieldValue& value);
        ColumnRanks finish();

    private:
        ValueRanking m_ranking;
        std::vector<qint64> m_keys;
    };

    // Looks the keys up in turn: a lookup starts where the one before ended, so keys asked for
    // in ascending order, as the stored order lists them, cost one pass over the table in all.
    class Lookup
    {
    public:
        explicit Lookup(const ColumnRanks& ranks) : m_ranks(ranks) {}
        // A key the table did not hold when it was read ranks with NULL.
        quint32 rankOf(qint64 key);

    private:
        const ColumnRanks& m_ranks;
        size_t m_at = 0;
    };

private:
    // Ascending, each with its rank beside it.
    std::vector<qint64> m_keys;
    std::vector<quint32> m_ranks;
};
