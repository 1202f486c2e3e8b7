// The commands' actions: the grid's context menu and the main menu that offer them, and the keys
// that start them.
#include "app/commands/RequestCommands.h"

#include "app/commands/UndoHistory.h"
#include "app/list/RequestGrid.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

// An action that fires wherever the window has the focus.
void bindInWindow(QWidget& window, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
}

// An action on the grid's current request, which fires only while the grid has the focus: in a
// filter, Delete and Ctrl+Insert keep their meaning for the text.
void bindInGrid(QWidget& grid, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    grid.addAction(action);
}

// A main-menu item for an action bound to the grid alone. It shows the action's key but binds
// none: the action itself, put in the main menu, would also fire while the menu bar has the
// focus, and Enter there would edit a request instead of opening a menu.
QAction* gridCommandItem(QMenu& menu, QAction* action, const QString& name)
{
    QAction* item =
        menuItem(&menu, name,
                 action->text() + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

} // namespace

RequestCommands::RequestCommands(RequestStore& store, RequestList& list, RequestGrid& grid,
                                 QWidget& window)
    : QObject(&window), m_store(store), m_list(list), m_grid(grid), m_window(window),
      m_exportAction(new QAction(tr("Экспорт списка…"), this)),
      m_undoAction(new QAction(tr("Отменить"), this)), m_undoHistory(new UndoHistory(this))
{
    m_exportAction->setObjectName(u"exportAction"_s);
    m_undoAction->setObjectName(u"undoAction"_s);
    m_undoAction->setEnabled(false);
    buildGridMenu();
    connectActions();
    bindKeys();
}

void RequestCommands::buildGridMenu()
{
    m_gridMenu = new QMenu(&m_window);
    m_gridMenu->setObjectName(u"gridMenu"_s);
    m_copyReplyLineAction = menuItem(m_gridMenu, u"copyReplyLineAction"_s,
                                     tr("Копировать Партномер|Наименование|Цену|Сроки"));
    m_copyPartNumberAndNameAction = menuItem(m_gridMenu, u"copyPartNumberAndNameAction"_s,
                                             tr("Копировать Партномер|Наименование"));
    m_copyPartNumberAction =
        menuItem(m_gridMenu, u"copyPartNumberAction"_s, tr("Копировать Партномер"));
    // A plain item of dashes that does nothing, not a separator line.
    menuItem(m_gridMenu, u"gridMenuSeparator"_s, QString(33, u'-'));
    m_addRequestAction = menuItem(m_gridMenu, u"addRequestAction"_s, tr("Добавить"));
    m_editRequestAction = menuItem(m_gridMenu, u"editRequestAction"_s, tr("Редактировать"));
    m_copyRequestAction = menuItem(m_gridMenu, u"copyRequestAction"_s, tr("Копировать"));
    m_deleteRequestAction = menuItem(m_gridMenu, u"deleteRequestAction"_s, tr("Удалить"));
}

// The commands on a request first, in the context menu's order, then the copies, the undo and
// the export.
void RequestCommands::fillRequestMenu(QMenu& menu)
{
    menu.addAction(m_addRequestAction);
    gridCommandItem(menu, m_editRequestAction, u"requestMenuEditAction"_s);
    gridCommandItem(menu, m_copyRequestAction, u"requestMenuCopyAction"_s);
    gridCommandItem(menu, m_deleteRequestAction, u"requestMenuDeleteAction"_s);
    menu.addSeparator();
    menu.addActions({m_copyReplyLineAction, m_copyPartNumberAndNameAction, m_copyPartNumberAction});
    menu.addSeparator();
    menu.addAction(m_undoAction);
    menu.addSeparator();
    menu.addAction(m_exportAction);
}

void RequestCommands::connectActions()
{
    const auto onTrigger = [this](QAction* action, void (RequestCommands::*command)()) {
        connect(action, &QAction::triggered, this, guardedSlot(this, command));
    };
    onTrigger(m_exportAction, &RequestCommands::exportListToFile);
    onTrigger(m_copyReplyLineAction, &RequestCommands::copyReplyLine);
    onTrigger(m_copyPartNumberAndNameAction, &RequestCommands::copyPartNumberAndName);
    onTrigger(m_copyPartNumberAction, &RequestCommands::copyPartNumber);
    onTrigger(m_addRequestAction, &RequestCommands::addNewRequest);
    onTrigger(m_editRequestAction, &RequestCommands::editCurrentRequest);
    onTrigger(m_copyRequestAction, &RequestCommands::copyCurrentRequest);
    onTrigger(m_deleteRequestAction, &RequestCommands::deleteCurrentRequest);
    onTrigger(m_undoAction, &RequestCommands::undoLastWrite);
    connect(m_undoHistory, &UndoHistory::undoAvailable, m_undoAction, &QAction::setEnabled);
    connect(&m_grid, &RequestGrid::editRequested, this,
            guardedSlot(this, &RequestCommands::editCurrentRequest));
    connect(&m_grid, &QWidget::customContextMenuRequested, m_gridMenu,
            [this](const QPoint& at) { m_gridMenu->popup(m_grid.viewport()->mapToGlobal(at)); });
}

void RequestCommands::bindKeys()
{
    bindInWindow(m_window, m_copyReplyLineAction, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    bindInWindow(m_window, m_copyPartNumberAndNameAction,
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
    bindInWindow(m_window, m_copyPartNumberAction,
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    bindInWindow(m_window, m_addRequestAction, {QKeySequence(Qt::Key_Insert)});
    // In a filter the line edit takes Ctrl+Z for its own text, as it does Delete.
    bindInWindow(m_window, m_undoAction, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Menus show the first key: Enter, as the key is named on the keyboard.
    bindInGrid(
        m_grid, m_editRequestAction,
        {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_F2)});
    bindInGrid(m_grid, m_copyRequestAction, {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    bindInGrid(m_grid, m_deleteRequestAction, {QKeySequence(Qt::Key_Delete)});

    // In the grid Ctrl+C copies what the user copies all day, not the text of one cell.
    auto* copyInGrid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &m_grid, nullptr, nullptr,
                                     Qt::WidgetShortcut);
    copyInGrid->setObjectName(u"copyInGridShortcut"_s);
    connect(copyInGrid, &QShortcut::activated, this,
            guardedSlot(this, &RequestCommands::copyReplyLine));
}
