// The editor's OK and cancel: writing the request, reopening the list with the cursor where the
// user expects it, and leaving without writing.
#include "TFmEdit.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "Dialogs.h"
#include "HandOver.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "Requests.h"
#include "Tdm1.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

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
// list is reopened all the same, since a failed commit has closed it.
void TFmEdit::btnOkClick()
{
    if (refuseUnreadableField())
        return;
    Query& list = dm.Q1;
    const int rowsBefore = list.recordCount();
    const int rowBefore = list.recNo();
    const RequestValues values = requestValues();
    const bool written =
        EditMode == 0 ? InsertRequest(dm, values) : UpdateRequest(dm, values, CurrentID);
    list.close();
    list.open();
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
