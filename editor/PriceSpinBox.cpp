#include "PriceSpinBox.h"

#include "Markup.h"
#include "Numbers.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

constexpr double HighestPrice = 9999999;

} // namespace

PriceSpinBox::PriceSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(0, HighestPrice);
    setSingleStep(1);
    setValue(0);
}

void PriceSpinBox::setCents(qint64 cents)
{
    setValue(limited(double(cents) / 100));
}

// The shown text may still be typing in progress; what it reads as wins over the value.
QString PriceSpinBox::writtenText() const
{
    const std::optional<DecimalNumber> typed = readRegionalNumber(text());
    const double price = typed ? limited(toDouble(*typed)) : value();
    return pointText(centsOf(price));
}

QString PriceSpinBox::textFromValue(double value) const
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals());
}

double PriceSpinBox::valueFromText(const QString& text) const
{
    const std::optional<DecimalNumber> typed = readRegionalNumber(text);
    return typed ? double(centsOf(limited(toDouble(*typed)))) / 100 : value();
}

// Text that is no number yet stays editable; leaving the field then brings the value back.
QValidator::State PriceSpinBox::validate(QString& text, int&) const
{
    return readRegionalNumber(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

// Qt would drop thousands separators here and so read "1,200" as 1200; a typed text that is no
// number leaves the value as it was.
void PriceSpinBox::fixup(QString&) const {}

double PriceSpinBox::limited(double value) const
{
    if (std::isnan(value))
        return minimum();
    return std::clamp(value, minimum(), maximum());
}
