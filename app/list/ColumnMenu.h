// The menu a right click on a column's title opens: every column of the grid under its title, in
// the order the user sees them, ticked while it is shown. Unticking hides the column and ticking
// shows it again in its place. The last shown column's item is disabled, so the grid always keeps
// one column to click on.
#pragma once

#include <QMenu>

class RequestGrid;

class ColumnMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ColumnMenu(RequestGrid& grid);

    // Lists the grid's columns as they are now and opens the menu at the point on the screen.
    void popUpAt(const QPoint& globalPosition);

private:
    void listColumns();
    void addColumnItem(int logical, bool onlyShown);

    RequestGrid& m_grid;
};
