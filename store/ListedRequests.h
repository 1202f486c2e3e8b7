// The requests a list found, in its order: the key of each, and the list's columns of each. A
// list of a table keyed by integers keeps its keys alone and reads a row by its key when its
// values are first asked for; any other table's list is kept whole.
#pragma once

#include "store/Rows.h"
#include "store/values/FieldValue.h"

#include <QStringList>

#include <memory>
#include <vector>

class ListedRequests
{
public:
    // A list of nothing.
    ListedRequests();
    ListedRequests(QStringList columns, std::unique_ptr<Rows> rows);

    int count() const { return m_rows->count(); }
    bool isEmpty() const { return count() == 0; }
    const QStringList& columns() const { return m_columns; }
    // The position of a column by its name; -1 when the list has no such column.
    int column(const QString& name) const { return int(m_columns.indexOf(name)); }

    // The key of a listed request; reading it never touches the file.
    qint64 key(int row) const;
    // The row of the request with the key, from 0; -1 when it is not listed.
    int rowOf(qint64 key) const;

    // Throws RowReadError when the row cannot be read, another program holding the file beyond
    // the busy timeout; a request gone from the table since it was listed reads as NULLs.
    FieldValue value(int row, int column) const { return m_rows->value(row, column); }
    // The same for painting: never waits for another program that holds the file; a row that
    // cannot be read at once reads as NULLs until takeRowsLeftUnread() has said so.
    FieldValue valueWithoutWaiting(int row, int column) const
    {
        return m_rows->valueWithoutWaiting(row, column);
    }
    bool takeRowsLeftUnread() const { return m_rows->takeRowsLeftUnread(); }

    // Shows the rows in another order: row n becomes the row that was at order[n].
    void reorder(std::vector<quint32> order);

private:
    QStringList m_columns;
    std::unique_ptr<Rows> m_rows;
    int m_keyColumn = -1;
};
