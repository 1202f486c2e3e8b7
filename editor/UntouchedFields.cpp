// Which fields the user has left as they showed a stored request. Those are handed back as
// untouched, so that the write keeps their stored values exactly, whatever the field could show
// of them; a field the user typed into, stepped, picked or changed through a menu is written as
// it reads, even when it shows the same text again.
#include "editor/RequestEditor.h"

#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "store/Requests.h"

#include <QLineEdit>

void RequestEditor::watchUserEdits()
{
    const auto edited = [this](RequestField field) { return [this, field] { markEdited(field); }; };
    connect(partNumberEdit, &QLineEdit::textEdited, this, edited(RequestField::PartNumber));
    connect(nameEdit, &QLineEdit::textEdited, this, edited(RequestField::Name));
    connect(customerEdit, &AutoCompleteCombo::userEdited, this, edited(RequestField::Customer));
    connect(supplierEdit, &AutoCompleteCombo::userEdited, this, edited(RequestField::Supplier));
    connect(purchasePriceEdit, &PriceSpinBox::userEdited, this,
            edited(RequestField::PurchasePrice));
    connect(currencyEdit, &AutoCompleteCombo::userEdited, this, edited(RequestField::Currency));
    connect(salePriceEdit, &PriceSpinBox::userEdited, this, edited(RequestField::SalePrice));
    connect(priceDateEdit, &DateField::userEdited, this, edited(RequestField::PriceDate));
    connect(deliveryTermsEdit, &QPlainTextEdit::textChanged, this,
            edited(RequestField::DeliveryTerms));
    connect(statusChoice, &RadioGroup::itemIndexChanged, this, edited(RequestField::Status));
}

void RequestEditor::markEdited(RequestField field)
{
    m_editedFields.insert(field);
}

// What a field shows, to tell whether it still shows what it showed of the stored request.
QString RequestEditor::shownState(RequestField field) const
{
    switch (field) {
    case RequestField::PartNumber:
        return partNumberEdit->text();
    case RequestField::Name:
        return nameEdit->text();
    case RequestField::Customer:
        return customerEdit->currentText();
    case RequestField::Supplier:
        return supplierEdit->currentText();
    case RequestField::PurchasePrice:
        return purchasePriceEdit->text();
    case RequestField::Currency:
        return currencyEdit->currentText();
    case RequestField::SalePrice:
        return salePriceEdit->text();
    case RequestField::PriceDate:
        return priceDateEdit->edit()->text();
    case RequestField::DeliveryTerms:
        return deliveryTermsEdit->writtenText();
    case RequestField::Status:
        break;
    }
    return QString::number(statusChoice->itemIndex());
}

void RequestEditor::rememberShownFields(const QList<RequestField>& fields)
{
    m_shownStates.clear();
    for (RequestField field : fields)
        m_shownStates[field] = shownState(field);
    m_editedFields.clear();
}

bool RequestEditor::isUntouched(RequestField field) const
{
    const auto shown = m_shownStates.find(field);
    return shown != m_shownStates.end() && m_editedFields.count(field) == 0 &&
           shownState(field) == shown->second;
}

QList<RequestField> RequestEditor::untouchedFields() const
{
    QList<RequestField> untouched;
    for (const auto& [field, state] : m_shownStates) {
        if (isUntouched(field))
            untouched.append(field);
    }
    return untouched;
}
