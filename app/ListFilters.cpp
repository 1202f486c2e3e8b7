// The request list: listing by the filter panel's filter, listing again in place, and the
// handlers of the filter panel.
#include "app/MainWindow.h"

#include "app/ListCursor.h"
#include "app/RequestListModel.h"
#include "common/Dialogs.h"
#include "common/RadioGroup.h"
#include "store/RequestStore.h"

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
    try {
        store.transaction.makeActive();
    } catch (const std::exception&) {
        Dialogs::current().message(tr(" Не могу создать транзакцию"));
        return false;
    }
    try {
        cursor->listAfresh(currentFilter());
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return false;
    }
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

bool MainWindow::refreshList()
{
    if (!model->isListed())
        return false;
    try {
        cursor->relistKeepingRequest();
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(refreshFailed());
        return false;
    }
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
