// The editor's OK and cancel: writing the request, reopening the list with the cursor where the
// user expects it, and leaving without writing.
#include "RequestEditor.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "Dialogs.h"
#include "HandOver.h"
#include "ListedRequest.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "RequestStore.h"
#include "Requests.h"
#include "WriteFailureMessages.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ChangedElsewhere =
    u"Запрос изменён или удалён в другой копии программы; изменения не записаны."_s;

// Another copy of the program may have changed or deleted the edited request while the editor
// was open, or deleted it and added another under its key: none of those is overwritten.
bool mayWriteOver(RequestStore& store, const ListedRequest& edited)
{
    try {
        if (storedStateOf(store, edited) == StoredState::AsListed)
            return true;
        Dialogs::current().message(ChangedElsewhere);
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка записи данных в БД!"_s);
    }
    return false;
}

// A request deleted elsewhere just after it was read again above leaves the update nothing to
// change: the edit is not saved, and the user is told so.
bool updateEditedRequest(RequestStore& store, const RequestValues& values)
{
    if (!writeSucceeded(updateRequest(store, values, currentRequestKey)))
        return false;
    if (store.connection.changedRows() > 0)
        return true;
    Dialogs::current().message(ChangedElsewhere);
    return false;
}

// A list that cannot be read just after a write is reported on its own: the write stands.
void reopenList(Query& list)
{
    try {
        list.close();
        list.open();
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка обновления списка!"_s);
    }
}

} // namespace

RequestValues RequestEditor::requestValues() const
{
    RequestValues values;
    values.partNumber = partNumberEdit->text();
    values.name = nameEdit->text();
    values.customer = customerEdit->currentText();
    values.supplier = supplierEdit->currentText();
    values.currency = currencyEdit->currentText();
    values.purchasePriceText = purchasePriceEdit->writtenText();
    values.salePriceText = salePriceEdit->writtenText();
    values.deliveryTerms = deliveryTermsEdit->writtenText();
    values.priceDate = priceDateEdit->date();
    values.statusIndex = statusChoice->itemIndex();
    return values;
}

// A failed write keeps the editor open with everything typed, so that nothing is lost; the
// list is reopened all the same, since a failed commit has closed it. A write that committed
// closes the editor whatever becomes of the list, so that a further OK cannot repeat it.
void RequestEditor::confirmEditing()
{
    if (refuseUnreadableField())
        return;
    if (editorMode != 0 && !mayWriteOver(store, editedRequest))
        return;
    Query& list = store.list;
    const int rowsBefore = list.recordCount();
    const int rowBefore = list.recNo();
    const RequestValues values = requestValues();
    const bool written = editorMode == 0 ? writeSucceeded(insertRequest(store, values))
                                         : updateEditedRequest(store, values);
    reopenList(list);
    if (!written) {
        list.moveTo(rowBefore);
        return;
    }
    if (editorMode == 0)
        list.last();
    else if (!list.isEmpty())
        list.moveTo(list.recordCount() == rowsBefore ? rowBefore : std::max(rowBefore - 1, 1));
    accept();
}

void RequestEditor::cancelEditing()
{
    if (Dialogs::current().question(u"Отменить ?"_s))
        reject();
}
