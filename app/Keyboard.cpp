// The window's own keys: the way to the filters, and exit. The commands and the filter panel bind
// their keys themselves.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"

#include <QAction>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

void MainWindow::bindKeys()
{
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    findAction = new QAction(this);
    findAction->setObjectName(u"findAction"_s);
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findAction->setShortcutContext(Qt::WindowShortcut);
    addAction(findAction);
    connect(findAction, &QAction::triggered, filterPanel, &FilterPanel::focusPartNumber);
}
