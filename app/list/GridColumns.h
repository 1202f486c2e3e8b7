// The columns of the request grid: which column of the list each shows, under which title and
// how wide. The user may reorder and resize them.
#pragma once

#include <QList>
#include <QString>

struct GridColumn {
    QString fieldName;
    QString title;
    int width = 64;
    bool visible = true;
};

QList<GridColumn> designedGridColumns();

// The designed width of the column that shows the field; a field no designed column shows has a
// new column's width.
int designedColumnWidth(const QString& fieldName);
