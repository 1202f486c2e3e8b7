#include "PriceSpinBox.h"

#include "Markup.h"
#include "Numbers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace {

constexpr double HighestPrice = 9999999;

// The shortest decimal that reads back as the same double: what the request file holds.
QString exactText(double value)
{
    char text[32];
    const char* end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return QString::fromLatin1(text, end - text);
}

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

void PriceSpinBox::setStoredPrice(double price)
{
    setCents(centsOf(price));
    m_storedText = exactText(price);
    m_shownForStored = text();
}

// A price outside the range is no price the user typed by mistake into a limited field: it is
// refused as well, rather than written as the limit.
std::optional<qint64> PriceSpinBox::typedCents() const
{
    const std::optional<DecimalNumber> typed = readTypedPrice(text());
    if (!typed)
        return std::nullopt;
    const double price = toDouble(*typed);
    if (!(price >= minimum() && price <= maximum()))
        return std::nullopt;
    return centsOf(price);
}

bool PriceSpinBox::holdsReadablePrice() const
{
    return typedCents().has_value();
}

// The shown text may still be typing in progress; what it reads as wins over the value.
QString PriceSpinBox::writtenText() const
{
    if (!m_storedText.isEmpty() && text() == m_shownForStored)
        return m_storedText;
    return pointText(typedCents().value_or(centsOf(value())));
}

QString PriceSpinBox::textFromValue(double value) const
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals());
}

double PriceSpinBox::valueFromText(const QString& text) const
{
    const std::optional<DecimalNumber> typed = readTypedPrice(text);
    return typed ? double(centsOf(limited(toDouble(*typed)))) / 100 : value();
}

// Text that is no price yet stays editable, and stays as typed when the field is left.
QValidator::State PriceSpinBox::validate(QString& text, int&) const
{
    const std::optional<DecimalNumber> typed = readTypedPrice(text);
    if (!typed)
        return QValidator::Intermediate;
    const double price = toDouble(*typed);
    return price >= minimum() && price <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}

// Qt would drop thousands separators here and so read "1,200" as 1200; a typed text that is no
// price is left for the editor to refuse.
void PriceSpinBox::fixup(QString&) const {}

// Leaving the field rewrites a price from its value, which shows the user what will be stored;
// the spin box would put the previous value back over a text that is no price, and so hide it.
void PriceSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (holdsReadablePrice()) {
        QDoubleSpinBox::focusOutEvent(event);
        return;
    }
    static_cast<QObject*>(lineEdit())->event(event);
    QWidget::focusOutEvent(event);
}

void PriceSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !holdsReadablePrice()) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

double PriceSpinBox::limited(double value) const
{
    if (std::isnan(value))
        return minimum();
    return std::clamp(value, minimum(), maximum());
}
