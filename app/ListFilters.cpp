// The request list: the list statement with its five filters, reopening the list in place,
// and the handlers of the filter panel.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "common/Dialogs.h"
#include "store/RequestStore.h"
#include "store/Schema.h"

#include <QTableView>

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

// The row of the list that holds the request, from 1; 0 when it is not listed.
int rowOfRequest(const Query& list, qint64 number)
{
    const int numberField = list.fieldIndex(Schema::Number);
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.value(row, numberField).asInteger() == number)
            return row + 1;
    }
    return 0;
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
        store.listRequests(currentFilter());
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return false;
    }
}

RequestFilter MainWindow::currentFilter() const
{
    return filterPanel->filter();
}

bool MainWindow::refreshList()
{
    Query& list = store.list;
    if (!list.isOpen())
        return false;
    const int position = list.recNo();
    const qint64 key = list.fieldByName(Schema::Number).asInteger();
    try {
        list.close();
        list.open();
        if (list.isEmpty())
            return true;
        // A list that was empty has no place to keep: position 0 names no row.
        const bool stillInPlace =
            position >= 1 && position <= list.recordCount() &&
            list.value(position - 1, list.fieldIndex(Schema::Number)).asInteger() == key;
        const int row = stillInPlace ? position : rowOfRequest(list, key);
        if (row > 0)
            list.moveTo(row);
        else
            list.last();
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

// The list is read anew for the colours, which the grid shows at once.
void MainWindow::showChangedHighlighting()
{
    grid->viewport()->update();
    if (!refreshList())
        Dialogs::current().message(refreshFailed());
}
