// The editor's OK and cancel: handing the confirmed values to the save it was given, showing a
// taken-over request, and leaving without writing.
#include "editor/RequestEditor.h"

#include "common/Dialogs.h"
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "store/Requests.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

// Fills the fields from a request and then passes on the list of those it filled. The list is
// handed over last, when the fields already hold the request's values.
void RequestEditor::showRequest(const ShownRequest& request)
{
    partNumberEdit->setText(request.partNumber);
    nameEdit->setText(request.name);
    // Text set from code emits no textEdited, so it starts no completion and does not count as
    // typing by the user.
    customerEdit->setEditText(request.customer);
    supplierEdit->setEditText(request.supplier);
    purchasePriceEdit->setStoredPrice(request.purchasePrice);
    currencyEdit->setEditText(request.currency);
    salePriceEdit->setStoredPrice(request.salePrice);
    priceDateEdit->setDate(request.priceDate);
    deliveryTermsEdit->setStoredText(request.deliveryTerms);
    QList<RequestField> shown{
        RequestField::PartNumber, RequestField::Name,          RequestField::Customer,
        RequestField::Supplier,   RequestField::PurchasePrice, RequestField::Currency,
        RequestField::SalePrice,  RequestField::PriceDate,     RequestField::DeliveryTerms};
    // Without a status index the choice keeps whatever it showed before, and Status stays out of
    // the list of shown fields.
    if (request.statusIndex) {
        // An index the group does not have throws std::out_of_range, and rememberShownFields is
        // then not reached.
        statusChoice->setItemIndex(*request.statusIndex);
        shown.append(RequestField::Status);
    }
    rememberShownFields(shown);
}

// Collects the fields as they stand, without checking them; confirmEditing refuses unreadable ones
// before it calls this. Prices travel as text, not as numbers, and the status index is -1 when no
// item is selected.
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
    values.untouched = untouchedFields();
    return values;
}

// A failed save keeps the editor open with everything typed, so that nothing is lost.
void RequestEditor::confirmEditing()
{
    if (refuseUnreadableField())
        return;
    // The editor closes as accepted only after the save has returned true.
    if (m_save(requestValues()))
        accept();
}

void RequestEditor::cancelEditing()
{
    // The question comes whether or not anything was changed; any answer but OK leaves the editor
    // open as it was.
    if (Dialogs::current().question(tr("Отменить ?")))
        reject();
}
