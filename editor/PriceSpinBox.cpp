#include "editor/PriceSpinBox.h"

#include "common/Numbers.h"
#include "editor/Markup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>

#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr double HighestPrice = 9999999;

// The shortest decimal that reads back as the same double, with the regional decimal separator
// and at least the field's two decimals when it has no exponent: "-5,50", "15,755", "1e+300".
QString exactText(double value)
{
    if (!std::isfinite(value))
        return QLocale().toString(value);
    char digits[32];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    QString text = QString::fromLatin1(digits, end - digits);
    if (!text.contains(u'e')) {
        if (!text.contains(u'.'))
            text += u'.';
        while (text.size() - text.indexOf(u'.') <= 2)
            text += u'0';
    }
    return text.replace(u'.', QLocale().decimalPoint());
}

// Whether a price is a whole number of cents.
bool isInCents(double price)
{
    return double(centsOf(price)) / 100 == price;
}

} // namespace

PriceSpinBox::PriceSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(0, HighestPrice);
    setSingleStep(1);
    setValue(0);
    // The wheel over a field the user is not in must not change its price.
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &PriceSpinBox::userEdited);
}

void PriceSpinBox::setCents(qint64 cents)
{
    setValue(limited(double(cents) / 100));
}

void PriceSpinBox::setStoredPrice(std::optional<double> price)
{
    m_storedTextToShow.reset();
    if (price && *price >= minimum() && *price <= maximum() && isInCents(*price)) {
        setValue(*price);
        return;
    }
    setValue(0);
    const QString text = price ? exactText(*price) : QString();
    lineEdit()->setText(text);
    if (!isVisible())
        m_storedTextToShow = text;
}

// A price outside the range is no price the user typed by mistake into a limited field, and one
// with a fraction of a cent would be rounded: both are refused, rather than stored as another
// number.
std::optional<qint64> PriceSpinBox::typedCents() const
{
    const std::optional<DecimalNumber> typed = readTypedPrice(text());
    if (!typed)
        return std::nullopt;
    const double price = toDouble(*typed);
    if (!(price >= minimum() && price <= maximum()) || hasFractionOfACent(*typed))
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
    if (!typed || hasFractionOfACent(*typed))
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

void PriceSpinBox::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    Q_EMIT userEdited();
}

void PriceSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::wheelEvent(event);
}

void PriceSpinBox::showEvent(QShowEvent* event)
{
    QDoubleSpinBox::showEvent(event);
    if (m_storedTextToShow)
        lineEdit()->setText(*std::exchange(m_storedTextToShow, std::nullopt));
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
