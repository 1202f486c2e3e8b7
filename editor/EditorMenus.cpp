// The editor's two context menus: the markup menu on the sale price and the terms menu on the
// delivery terms.
#include "editor/RequestEditor.h"

#include "common/Dialogs.h"
#include "editor/Markup.h"
#include "editor/PriceSpinBox.h"
#include "store/Requests.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sign is held apart from the digits, so whole must not be negative: 15 becomes the digits
// "15" with exponent 0.
DecimalNumber percent(int whole)
{
    return {false, QByteArray::number(whole), 0};
}

} // namespace

void RequestEditor::applyMarkup(const DecimalNumber& markup)
{
    // For 10.05 at 10 % this is 1005 × 110 / 100 = 1105.5, rounded to 1106 cents. On overflow the
    // sale price and its edited mark stay as they were, without a message.
    const std::optional<qint64> cents = markedUpCents(centsOf(purchasePriceEdit->value()), markup);
    if (cents) {
        salePriceEdit->setCents(*cents);
        // setCents does not emit userEdited, so the change has to be marked here.
        markEdited(RequestField::SalePrice);
    }
}

void RequestEditor::markUpByPercent(int whole)
{
    applyMarkup(percent(whole));
}

void RequestEditor::markUpByTypedPercent()
{
    const std::optional<QString> typed =
        Dialogs::current().input(tr("Запрос %"), tr("Введи свой % наценки (без знака %)"));
    // No answer and an empty answer get the same message, and the sale price stays as it was.
    if (!typed || typed->isEmpty()) {
        Dialogs::current().message(tr("Вы не ввели % наценки!"));
        return;
    }
    const std::optional<DecimalNumber> markup = readRegionalNumber(*typed);
    // Text that is no number and a product that overflows both end as no cents, so the one check
    // below reports either. This is why applyMarkup, which stays silent, is not used here.
    const std::optional<qint64> cents =
        markup ? markedUpCents(centsOf(purchasePriceEdit->value()), *markup) : std::nullopt;
    if (!cents) {
        Dialogs::current().message(tr("Неверное значение % наценки!! Не вводите символ %!!"));
        return;
    }
    salePriceEdit->setCents(*cents);
    markEdited(RequestField::SalePrice);
}

void RequestEditor::appendFiveToTenDays()
{
    deliveryTermsEdit->appendLines({tr("5-10 дней")});
}

void RequestEditor::appendCustomerDetails()
{
    deliveryTermsEdit->appendLines(
        {tr("Для заказа требуются реквизиты конечника:"), tr("Наименование: "), tr("ИНН: "),
         tr("Адрес: "), tr("Контактное лицо: "), tr("E-Mail: "), tr("тел (с кодом города): ")});
}
