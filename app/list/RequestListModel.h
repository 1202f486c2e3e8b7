// The grid's table of the listed requests: one row per request the store listed for a filter,
// one column per grid column, each cell the text form of its value. It reads the rows through
// the list as they are drawn, never waiting for the file and never throwing; the commands read
// a row's values through it, waiting as a command does.
#pragma once

#include "app/list/GridColumns.h"
#include "store/ListOrder.h"
#include "store/ListedRequest.h"
#include "store/ListedRequests.h"
#include "store/RequestFilter.h"
#include "store/values/FieldValue.h"

#include <QAbstractTableModel>
#include <QTimer>

class RequestStore;

class RequestListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The status code of a row's request, whether or not a column shows it.
    static constexpr int StatusRole = Qt::UserRole + 1;

    RequestListModel(RequestStore& store, QList<GridColumn> columns, QObject* parent = nullptr);

    const QList<GridColumn>& columns() const { return m_columns; }
    void setColumns(QList<GridColumn> columns);
    void setColumn(int index, const GridColumn& column);

    // Shows the requests the filter lets through, in the order. Throws DbError; the list is empty
    // then.
    void list(const RequestFilter& filter);
    // The order of the next list.
    void setOrder(const ListOrder& order) { m_order = order; }
    const ListOrder& order() const { return m_order; }
    // Shows only the newest requests of a long table, when the store can give them, until the
    // whole list follows; the whole list otherwise. Throws DbError; the list is empty then.
    void listNewestFirst(const RequestFilter& filter);
    // Only the newest requests are shown; the whole list is still to follow.
    bool showsNewestOnly() const { return m_newestOnly; }
    // Lists again by the last filter. Throws DbError; the list is empty then.
    void relist();
    // Shows no list at all, as after a failed one.
    void clear();
    // Whether the last list was read: a list that failed has no rows to act on.
    bool isListed() const { return m_listed; }

    const ListedRequests& listed() const { return m_list; }
    qint64 key(int row) const { return m_list.key(row); }
    // The row of the request, from 0; -1 when it is not listed.
    int rowOf(qint64 key) const { return m_list.rowOf(key); }
    // A listed column's value at a row; NULL for a row or column the list does not have. Throws
    // RowReadError when the row cannot be read, or the list itself could not be.
    FieldValue value(int row, const QString& column) const;
    // The request at a row as listed, to be compared with the table before a command acts on it.
    // Throws RowReadError.
    ListedRequest listedRequest(int row) const;

    // The row the grid's indicator points at; -1 for none.
    void markRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void show(ListedRequests list, bool listed);
    void mapColumnsToFields();
    QVariant statusOf(int row) const;
    FieldValue shownValue(int row, int field) const;
    void repaintRowsLeftUnread();

    RequestStore& m_store;
    RequestFilter m_filter;
    ListOrder m_order;
    ListedRequests m_list;
    bool m_listed = false;
    bool m_newestOnly = false;
    QList<GridColumn> m_columns;
    QList<int> m_fieldOfColumn;
    int m_markedRow = -1;
    // Started when a row could not be read for painting because another program holds the file;
    // the rows are asked for again when it fires, and so on until they are read.
    mutable QTimer m_rereadTimer;
};
