#include "common/Numbers.h"

#include <QStringView>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// Far beyond any double's range, yet a digit count can be added to it without overflow.
constexpr qint64 ExponentLimit = 1'000'000'000;

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView withoutBlankEnds(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The text with its first decimal separator turned into a point, or nothing when a separator
// shows it is no number: a thousands separator, or a point the locale does not use.
std::optional<QString> withDecimalPoint(const QString& text, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (group != decimal && text.contains(group))
        return std::nullopt;
    if (decimal != u"."_s && text.contains(u'.'))
        return std::nullopt;
    QString result = text;
    const qsizetype at = result.indexOf(decimal);
    if (at >= 0)
        result.replace(at, decimal.size(), u'.');
    return result;
}

class TextReader
{
public:
    explicit TextReader(QStringView text) : m_rest(text) {}

    bool atEnd() const { return m_rest.isEmpty(); }

    bool take(QChar c)
    {
        if (atEnd() || m_rest.front() != c)
            return false;
        m_rest = m_rest.sliced(1);
        return true;
    }

    // True for a minus; a plus, like no sign, is positive.
    bool takeSign()
    {
        if (take(u'-'))
            return true;
        take(u'+');
        return false;
    }

    QByteArray takeDigits()
    {
        qsizetype count = 0;
        while (count < m_rest.size() && isAsciiDigit(m_rest[count]))
            ++count;
        const QByteArray digits = m_rest.first(count).toLatin1();
        m_rest = m_rest.sliced(count);
        return digits;
    }

private:
    QStringView m_rest;
};

// An exponent's value, held at the limit once past it, so that no count of digits overflows.
std::optional<qint64> readExponent(TextReader& reader)
{
    const bool negative = reader.takeSign();
    const QByteArray digits = reader.takeDigits();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char digit : digits)
        value = std::min(value * 10 + (digit - '0'), ExponentLimit);
    return negative ? -value : value;
}

std::optional<DecimalNumber> readDecimal(QStringView text)
{
    TextReader reader(withoutBlankEnds(text));
    DecimalNumber number;
    number.negative = reader.takeSign();
    const QByteArray whole = reader.takeDigits();
    const QByteArray fraction = reader.take(u'.') ? reader.takeDigits() : QByteArray();
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    std::optional<qint64> exponent = 0;
    if (reader.take(u'e') || reader.take(u'E'))
        exponent = readExponent(reader);
    if (!exponent || !reader.atEnd())
        return std::nullopt;
    number.digits = whole + fraction;
    number.exponent =
        static_cast<int>(std::clamp(*exponent - fraction.size(), -ExponentLimit, ExponentLimit));
    return number;
}

// Whether a number too large or too small for a double is too large: whether its first
// significant digit stands before the decimal point.
bool beyondOne(const DecimalNumber& number)
{
    const qsizetype leadingZeros =
        std::find_if(number.digits.begin(), number.digits.end(), [](char c) { return c != '0'; }) -
        number.digits.begin();
    return number.digits.size() - leadingZeros + qint64{number.exponent} > 0;
}

bool isBlankOrNoBreakSpace(QChar c)
{
    return isBlank(c) || c.isSpace();
}

QStringView withoutSpacesAtEnds(QStringView text)
{
    while (!text.isEmpty() && isBlankOrNoBreakSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankOrNoBreakSpace(text.back()))
        text.chop(1);
    return text;
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The whole part of a price: plain digits, or groups of three digits after a first group of one
// to three, each group after the first preceded by exactly one separator. A first group of
// zeros is no group of thousands: "0,500" is a decimal written the other region's way, and no
// price is guessed from it.
std::optional<QByteArray> readWholeDigits(QStringView text, const QString& groupSeparators)
{
    QByteArray digits;
    qsizetype groupLength = 0;
    bool grouped = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digits.append(char(c.unicode()));
            ++groupLength;
        } else if (groupSeparators.contains(c) && groupLength > 0 &&
                   (grouped ? groupLength == 3 : groupLength <= 3)) {
            if (!grouped &&
                std::all_of(digits.cbegin(), digits.cend(), [](char d) { return d == '0'; }))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && groupLength != 3)
        return std::nullopt;
    return digits;
}

std::optional<DecimalNumber> readPrice(QStringView text, QChar decimal,
                                       const QString& groupSeparators)
{
    const qsizetype at = text.indexOf(decimal);
    const QStringView whole = at < 0 ? text : text.first(at);
    const QStringView fraction = at < 0 ? QStringView() : text.sliced(at + 1);
    const std::optional<QByteArray> wholeDigits = readWholeDigits(whole, groupSeparators);
    if (!wholeDigits || !allDigits(fraction) || (wholeDigits->isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    DecimalNumber number;
    number.digits = *wholeDigits + fraction.toLatin1();
    number.exponent = -int(fraction.size());
    return number;
}

} // namespace

std::optional<DecimalNumber> readTypedPrice(const QString& text, const QLocale& locale)
{
    const QStringView price = withoutSpacesAtEnds(text);
    const QString decimal = locale.decimalPoint();
    if (decimal.size() != 1)
        return std::nullopt;
    QString groupSeparators = u" \u00a0\u202f"_s;
    if (locale.groupSeparator() != decimal)
        groupSeparators += locale.groupSeparator();
    if (const auto grouped = readPrice(price, decimal[0], groupSeparators))
        return grouped;
    const QChar other = decimal == u","_s ? u'.' : u',';
    if (price.count(other) != 1)
        return std::nullopt;
    // Three digits after it could as well be a group of thousands, as the region on the other
    // side would write it ("1.500"): no price is guessed.
    if (price.size() - price.indexOf(other) - 1 == 3)
        return std::nullopt;
    return readPrice(price, other, QString());
}

std::optional<DecimalNumber> readRegionalNumber(const QString& text, const QLocale& locale)
{
    const std::optional<QString> pointed = withDecimalPoint(text, locale);
    if (!pointed)
        return std::nullopt;
    return readDecimal(*pointed);
}

double toDouble(const DecimalNumber& number)
{
    // from_chars, unlike strtod, reads a point whatever the process's C locale is.
    const QByteArray text = (number.negative ? "-"_ba : QByteArray()) + number.digits + 'e' +
                            QByteArray::number(number.exponent);
    double value = 0;
    const auto result = std::from_chars(text.begin(), text.end(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = beyondOne(number) ? std::numeric_limits<double>::infinity() : 0.0;
        if (number.negative)
            value = -value;
    }
    return value;
}
