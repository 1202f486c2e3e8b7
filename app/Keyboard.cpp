// The window's own keys: the way to the filters, Alt keys that type nothing into them, and exit.
// The commands bind their keys themselves.
#include "app/MainWindow.h"

#include "common/AltKeysTypeNothing.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

void MainWindow::bindKeys()
{
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    for (QLineEdit* filter : {partNumberFilter, nameFilter, customerFilter, supplierFilter})
        refuseTextTypedWithAlt(filter);

    findAction = new QAction(this);
    findAction->setObjectName(u"findAction"_s);
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findAction->setShortcutContext(Qt::WindowShortcut);
    addAction(findAction);
    connect(findAction, &QAction::triggered, this, &MainWindow::focusPartNumberFilter);
}

void MainWindow::focusPartNumberFilter()
{
    partNumberFilter->setFocus(Qt::ShortcutFocusReason);
    partNumberFilter->selectAll();
}
