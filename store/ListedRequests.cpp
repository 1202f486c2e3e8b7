/*
 * Serves a list through one Rows object, which reorder() wraps in another instead of copying the
 * rows.
 */
#include "store/ListedRequests.h"

#include "store/Schema.h"
#include "store/file/ResultRows.h"
#include "store/sort/SortedRows.h"

ListedRequests::ListedRequests() : m_rows(std::make_unique<ResultRows>()) {}

// column() searches m_columns, so m_columns must stay declared before m_keyColumn.
ListedRequests::ListedRequests(QStringList columns, std::unique_ptr<Rows> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_keyColumn(column(Schema::Number))
{
}

qint64 ListedRequests::key(int row) const
{
    return m_keyColumn < 0 ? 0 : m_rows->value(row, m_keyColumn).asInteger();
}

int ListedRequests::rowOf(qint64 key) const
{
    for (int row = 0; row < count(); ++row) {
        if (this->key(row) == key)
            return row;
    }
    return -1;
}

void ListedRequests::reorder(std::vector<quint32> order)
{
    // The order counts rows as they stand now, so a second reorder builds on the first.
    m_rows = std::make_unique<SortedRows>(std::move(m_rows), std::move(order));
}
