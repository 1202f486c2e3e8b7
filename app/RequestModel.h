// The grid's view of the list query: one row per listed request, one column per grid column,
// each cell the text form of its value. It reads the query's rows as they are drawn, never
// waiting for the file and never throwing, and follows the query when it opens, closes or moves
// its cursor.
#pragma once

#include "app/GridColumns.h"
#include "store/FieldValue.h"

#include <QAbstractTableModel>
#include <QTimer>

class Query;

class RequestModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The status code of a row's request, whether or not a column shows it.
    static constexpr int StatusRole = Qt::UserRole + 1;

    RequestModel(Query& query, QList<GridColumn> columns, QObject* parent = nullptr);

    const QList<GridColumn>& columns() const { return m_columns; }
    void setColumns(QList<GridColumn> columns);
    void setColumn(int index, const GridColumn& column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void mapColumnsToFields();
    void markCurrentRow();
    QVariant statusOf(int row) const;
    FieldValue shownValue(int row, int field) const;
    void repaintRowsLeftUnread();

    Query& m_query;
    QList<GridColumn> m_columns;
    QList<int> m_fieldOfColumn;
    int m_markedRow = -1;
    // Started when a row could not be read for painting because another program holds the file;
    // the rows are asked for again when it fires, and so on until they are read.
    mutable QTimer m_rereadTimer;
};
