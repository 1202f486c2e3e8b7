// The column menu as the user works it: a right click on a column's title of the grid, then an
// item of the menu that opens. The menu opens without a modal loop, so a test picks its item at
// once.
#pragma once

#include "tests/support/Controls.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

// Right-clicks the title of the column the user sees at the visual position; the open menu.
inline QMenu& openColumnMenu(const QWidget& window, int visual = 0)
{
    QHeaderView* header = child<QTableView>(window, QStringLiteral("grid"))->horizontalHeader();
    const QPoint title(header->sectionViewportPosition(header->logicalIndex(visual)) + 2,
                       header->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, title,
                            header->viewport()->mapToGlobal(title));
    QCoreApplication::sendEvent(header->viewport(), &click);
    return *child<QMenu>(window, QStringLiteral("columnMenu"));
}

// The menu's item under the column's title; a test stops when there is none.
inline QAction& columnItem(const QMenu& menu, const QString& title)
{
    for (QAction* item : menu.actions()) {
        if (item->text() == title)
            return *item;
    }
    qFatal("the column menu has no item %s", qPrintable(title));
}

// Opens the menu and clicks the column's item, as a user hides or shows a column.
inline void toggleColumn(const QWidget& window, const QString& title)
{
    QMenu& menu = openColumnMenu(window);
    columnItem(menu, title).trigger();
    menu.close();
}
