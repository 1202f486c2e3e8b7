// The filter panel's handlers: each lists the requests by the filter it shows, and the grid shows
// a change of the highlighting.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "common/Dialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString selectFailed()
{
    return MainWindow::tr("Ошибка при выполнении процедуры выборки!");
}

QString refreshFailed()
{
    return MainWindow::tr("Ошибка обновления списка!");
}

} // namespace

bool MainWindow::selectRequests()
{
    return requestList->list(currentFilter());
}

RequestFilter MainWindow::currentFilter() const
{
    return filterPanel->filter();
}

void MainWindow::filterTextChanged()
{
    if (!selectRequests())
        Dialogs::current().message(selectFailed());
}

void MainWindow::statusFilterChanged()
{
    if (!selectRequests())
        Dialogs::current().message(refreshFailed());
}

// The list is read anew for the colours, which the grid shows at once.
void MainWindow::showChangedHighlighting()
{
    grid->viewport()->update();
    if (!requestList->refresh())
        Dialogs::current().message(refreshFailed());
}
