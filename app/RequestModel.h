// The grid's view of the list query: one row per listed request, one column per grid column,
// each cell the text form of its value. It reads the query's rows as they are drawn and
// follows the query when it opens, closes or moves its cursor.
#pragma once

#include "GridColumns.h"

#include <QAbstractTableModel>

class Query;

class RequestModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    RequestModel(Query& query, QList<GridColumn> columns, QObject* parent = nullptr);

    const QList<GridColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void mapColumnsToFields();
    void markCurrentRow();

    Query& m_query;
    QList<GridColumn> m_columns;
    QList<int> m_fieldOfColumn;
    int m_markedRow = -1;
};
