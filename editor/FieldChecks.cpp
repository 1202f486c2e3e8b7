// The editor's check before a write: a field whose text cannot be stored as the user sees it is
// refused, in tab order, and the editor stays open with everything typed. A field the user left
// as it showed a stored request is kept as stored, and so never refused.
#include "editor/RequestEditor.h"

#include "common/Dialogs.h"
#include "common/RadioGroup.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "store/Requests.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

// Says why the first unreadable field cannot be written and puts the focus there; false when
// every field reads.
bool RequestEditor::refuseUnreadableField()
{
    const std::pair<RequestField, PriceSpinBox*> prices[]{
        {RequestField::PurchasePrice, purchasePriceEdit}, {RequestField::SalePrice, salePriceEdit}};
    for (const auto& [field, price] : prices) {
        if (!isUntouched(field) && !price->holdsReadablePrice()) {
            Dialogs::current().message(tr("Неверная цена: ") + price->text());
            price->setFocus();
            return true;
        }
    }
    if (!isUntouched(RequestField::PriceDate) && !priceDateEdit->typedDate()) {
        Dialogs::current().message(tr("Неверная дата: ") + priceDateEdit->edit()->text());
        priceDateEdit->setFocus();
        return true;
    }
    if (!isUntouched(RequestField::Status) && statusChoice->itemIndex() < 0) {
        Dialogs::current().message(tr("Выберите статус"));
        statusChoice->setFocus();
        return true;
    }
    return false;
}
