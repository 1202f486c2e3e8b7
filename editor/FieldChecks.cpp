// The editor's check before a write: a field whose text cannot be stored as the user sees it is
// refused, in tab order, and the editor stays open with everything typed.
#include "TFmEdit.h"

#include "DateField.h"
#include "Dialogs.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

// Says why the first unreadable field cannot be written and puts the focus there; false when
// every field reads.
bool TFmEdit::refuseUnreadableField()
{
    for (PriceSpinBox* price : {edPriceZ, edPriceP}) {
        if (!price->holdsReadablePrice()) {
            Dialogs::current().message(u"Неверная цена: "_s + price->text());
            price->setFocus();
            return true;
        }
    }
    if (!edDateP->typedDate()) {
        Dialogs::current().message(u"Неверная дата: "_s + edDateP->edit()->text());
        edDateP->setFocus();
        return true;
    }
    if (rbStatus->itemIndex() < 0) {
        Dialogs::current().message(u"Выберите статус"_s);
        rbStatus->setFocus();
        return true;
    }
    return false;
}
