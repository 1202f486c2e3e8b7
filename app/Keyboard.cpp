// Daily work from the keyboard: the shortcuts of the copies and the record commands, and the way
// to the filters.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "common/ErrorGuard.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

// An action that fires wherever the window has the focus.
void bindInWindow(QWidget* window, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
}

// An action on the grid's current request, which fires only while the grid has the focus: in a
// filter, Delete and Ctrl+Insert keep their meaning for the text.
void bindInGrid(QTableView* grid, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(action);
}

} // namespace

void MainWindow::bindKeys()
{
    bindInWindow(this, copyReplyLineAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    bindInWindow(this, copyPartNumberAndNameAction,
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
    bindInWindow(this, copyPartNumberAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    bindInWindow(this, addRequestAction, {QKeySequence(Qt::Key_Insert)});
    bindInGrid(
        grid, editRequestAction,
        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)});
    bindInGrid(grid, copyRequestAction, {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    bindInGrid(grid, deleteRequestAction, {QKeySequence(Qt::Key_Delete)});
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // In the grid Ctrl+C copies what the user copies all day, not the text of one cell.
    auto* copyInGrid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), grid, nullptr, nullptr,
                                     Qt::WidgetShortcut);
    copyInGrid->setObjectName(u"copyInGridShortcut"_s);
    connect(copyInGrid, &QShortcut::activated, this, guardedSlot(this, &MainWindow::copyReplyLine));

    findAction = new QAction(this);
    findAction->setObjectName(u"findAction"_s);
    bindInWindow(this, findAction, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    connect(findAction, &QAction::triggered, filterPanel, &FilterPanel::focusPartNumber);
}
