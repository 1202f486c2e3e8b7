// The rank of every stored request's value in one column, by the request's key, read from the
// whole table: a long list is sorted by looking its requests up here, without reading a row of
// it. Ranks order as ValueRanking orders.
#pragma once

#include "store/FieldType.h"

#include <QString>

#include <optional>
#include <vector>

struct sqlite3;

class ColumnRanks
{
public:
    // Reads the column of every request; none when the table's key is no integer. Throws
    // DbError.
    static std::optional<ColumnRanks> read(sqlite3* database, const QString& column);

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
