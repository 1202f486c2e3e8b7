// The editor's OK and cancel: writing the request, reopening the list with the cursor where the
// user expects it, and leaving without writing.
#include "TFmEdit.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "Dialogs.h"
#include "HandOver.h"
#include "ListedRequest.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "Requests.h"
#include "Tdm1.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ChangedElsewhere =
    u"Запрос изменён или удалён в другой копии программы; изменения не записаны."_s;

// Another copy of the program may have changed or deleted the edited request while the editor
// was open, or deleted it and added another under its key: none of those is overwritten.
bool mayWriteOver(Tdm1& dm, const ListedRequest& edited)
{
    try {
        if (storedStateOf(dm, edited) == StoredState::AsListed)
            return true;
        Dialogs::current().message(ChangedElsewhere);
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка записи данных в БД!"_s);
    }
    return false;
}

// A request deleted elsewhere just after it was read again above leaves the update nothing to
// change: the edit is not saved, and the user is told so.
bool updateEditedRequest(Tdm1& dm, const RequestValues& values)
{
    if (!UpdateRequest(dm, values, CurrentID))
        return false;
    if (dm.C1.changedRows() > 0)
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

RequestValues TFmEdit::requestValues() const
{
    RequestValues values;
    values.Art = edArt->text();
    values.Name = edName->text();
    values.Who = edWho->currentText();
    values.Gde = edGde->currentText();
    values.Valuta = edValuta->currentText();
    values.PriceZText = edPriceZ->writtenText();
    values.PricePText = edPriceP->writtenText();
    values.Srok = edSrok->writtenText();
    values.DateP = edDateP->date();
    values.StatusIndex = rbStatus->itemIndex();
    return values;
}

// A failed write keeps the editor open with everything typed, so that nothing is lost; the
// list is reopened all the same, since a failed commit has closed it. A write that committed
// closes the editor whatever becomes of the list, so that a further OK cannot repeat it.
void TFmEdit::btnOkClick()
{
    if (refuseUnreadableField())
        return;
    if (EditMode != 0 && !mayWriteOver(dm, editedRequest))
        return;
    Query& list = dm.Q1;
    const int rowsBefore = list.recordCount();
    const int rowBefore = list.recNo();
    const RequestValues values = requestValues();
    const bool written =
        EditMode == 0 ? InsertRequest(dm, values) : updateEditedRequest(dm, values);
    reopenList(list);
    if (!written) {
        list.moveTo(rowBefore);
        return;
    }
    if (EditMode == 0)
        list.last();
    else if (!list.isEmpty())
        list.moveTo(list.recordCount() == rowsBefore ? rowBefore : std::max(rowBefore - 1, 1));
    accept();
}

void TFmEdit::btnCancelClick()
{
    if (Dialogs::current().question(u"Отменить ?"_s))
        reject();
}
