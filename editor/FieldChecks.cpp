// The editor's check before a write: a field whose text cannot be stored as the user sees it is
// refused, in tab order, and the editor stays open with everything typed.
#include "RequestEditor.h"

#include "DateField.h"
#include "Dialogs.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

// Says why the first unreadable field cannot be written and puts the focus there; false when
// every field reads.
bool RequestEditor::refuseUnreadableField()
{
    for (PriceSpinBox* price : {purchasePriceEdit, salePriceEdit}) {
        if (!price->holdsReadablePrice()) {
            Dialogs::current().message(tr("Неверная цена: ") + price->text());
            price->setFocus();
            return true;
        }
    }
    if (!priceDateEdit->typedDate()) {
        Dialogs::current().message(tr("Неверная дата: ") + priceDateEdit->edit()->text());
        priceDateEdit->setFocus();
        return true;
    }
    if (statusChoice->itemIndex() < 0) {
        Dialogs::current().message(tr("Выберите статус"));
        statusChoice->setFocus();
        return true;
    }
    return false;
}
