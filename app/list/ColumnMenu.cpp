/*
 * Fills the column menu from the grid's header each time it opens and passes every tick back to
 * the grid. No column state is kept here, so the header stays the one source.
 */
#include "app/list/ColumnMenu.h"

#include "app/list/RequestGrid.h"

#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;

ColumnMenu::ColumnMenu(RequestGrid& grid) : QMenu(&grid), m_grid(grid)
{
    setObjectName(u"columnMenu"_s);
}

void ColumnMenu::popUpAt(const QPoint& globalPosition)
{
    listColumns();
    popup(globalPosition);
}

// The columns may have changed since the menu last opened: moved, or replaced by the settings.
void ColumnMenu::listColumns()
{
    clear();
    const QHeaderView* header = m_grid.horizontalHeader();
    // With ten columns and nine hidden this is true, and the one still shown gets a disabled item.
    const bool oneShown = header->count() - header->hiddenSectionCount() == 1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        addColumnItem(logical, oneShown && !m_grid.isColumnHidden(logical));
    }
}

void ColumnMenu::addColumnItem(int logical, bool onlyShown)
{
    QAction* item = addAction(m_grid.columnTitle(logical));
    item->setCheckable(true);
    item->setChecked(!m_grid.isColumnHidden(logical));
    item->setEnabled(!onlyShown);
    // Connected after setChecked, so that setting the first tick doesn't call setColumnShown.
    connect(item, &QAction::toggled, &m_grid,
            [this, logical](bool shown) { m_grid.setColumnShown(logical, shown); });
}
