// What a kind of store gives the sorter: the ranks of a whole column of its table, and a stamp of
// the table's state, so that ranks read once serve until the table changes.
#pragma once

#include "store/sort/ColumnRanks.h"

#include <QString>

#include <array>
#include <optional>

class SortSource
{
public:
    // Equal stamps mean an unchanged table.
    using State = std::array<qint64, 3>;

    virtual ~SortSource() = default;

    // Throws DbError.
    virtual State tableState() = 0;
    // The column of every request ranked; none when the table's key is no integer. Throws
    // DbError.
    virtual std::optional<ColumnRanks> columnRanks(const QString& column) = 0;
};
