// A list's rows shown in another order: row n of the sorted list is row order[n] of the rows as
// listed, each read from them as it is asked for.
#pragma once

#include "store/Rows.h"

#include <memory>
#include <vector>

class SortedRows : public Rows
{
public:
    SortedRows(std::unique_ptr<Rows> rows, std::vector<quint32> order)
        : m_rows(std::move(rows)), m_order(std::move(order))
    {
    }

    int count() const override { return int(m_order.size()); }
    FieldValue value(int row, int column) const override
    {
        return m_rows->value(listedRow(row), column);
    }
    FieldValue valueWithoutWaiting(int row, int column) const override
    {
        return m_rows->valueWithoutWaiting(listedRow(row), column);
    }
    bool takeRowsLeftUnread() const override { return m_rows->takeRowsLeftUnread(); }

private:
    int listedRow(int row) const { return int(m_order[size_t(row)]); }

    std::unique_ptr<Rows> m_rows;
    std::vector<quint32> m_order;
};
