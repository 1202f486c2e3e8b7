// The filter panel's handlers: each lists the requests by the filter it shows.
#include "app/MainWindow.h"

#include "app/RequestGrid.h"
#include "common/Dialogs.h"
#include "common/RadioGroup.h"

#include <QLineEdit>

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
    return grid->list(currentFilter());
}

// The status filter's first item lists every status; the others the codes 0 to 4.
RequestFilter MainWindow::currentFilter() const
{
    RequestFilter filter;
    filter.partNumber = partNumberFilter->text();
    filter.name = nameFilter->text();
    filter.customer = customerFilter->text();
    filter.supplier = supplierFilter->text();
    const int statusItem = statusFilter->itemIndex();
    if (statusItem > 0)
        filter.status = statusItem - 1;
    return filter;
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

void MainWindow::clearFilters()
{
    partNumberFilter->clear();
    nameFilter->clear();
    customerFilter->clear();
    supplierFilter->clear();
}
