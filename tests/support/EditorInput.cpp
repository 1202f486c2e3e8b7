/*
 * Fills the request editor's controls, found by object name, with fixed sample values and clicks
 * OK; only the part number and the status come from the caller. A control that was renamed stops
 * the test in child().
 */
#include "tests/support/EditorInput.h"

#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/TermsEdit.h"
#include "tests/support/Controls.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

void typeRequestAndConfirm(QDialog& editor, const QString& partNumber, int status)
{
    child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(partNumber);
    child<QLineEdit>(editor, u"nameEdit"_s)->setText(u"Фильтр МАСЛЯНЫЙ"_s);
    child<AutoCompleteCombo>(editor, u"customerEdit"_s)->setEditText(u"Иванов"_s);
    child<AutoCompleteCombo>(editor, u"supplierEdit"_s)->setEditText(u"Автодок"_s);
    child<AutoCompleteCombo>(editor, u"currencyEdit"_s)->setEditText(u"EUR"_s);
    child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->setValue(12.5);
    child<PriceSpinBox>(editor, u"salePriceEdit"_s)->setValue(14.38);
    child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->setPlainText(u"5-10 дней\nпредоплата"_s);
    child<DateField>(editor, u"priceDateEdit"_s)->setDate(QDate(2011, 3, 5));
    // The status is passed as the position of the radio button in its group.
    child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(status);
    // click() emits the button's signal before it returns, so every field must be filled by now.
    child<QPushButton>(editor, u"okButton"_s)->click();
}
