// Any text as UTF-8 read as a number by the rules of a locale with a decimal comma (ru_RU) and
// of one with a decimal point (en_US). What reads as a number must:
//   - give the nearest double, as the C library's own correctly rounded strtod does;
//   - read back as the same number from the text of its digits and exponent;
//   - read the same in either locale once the decimal separator is changed to the other's.
// What reads as a typed price must be plain: ASCII digits, no sign, no positive exponent, and
// the same price once written with digits and a decimal point alone.
#include "common/Numbers.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

const QLocale CommaLocale(u"ru_RU"_s);
const QLocale PointLocale(u"en_US"_s);

// The number as plain ASCII with neither separator: digits and a decimal exponent.
QByteArray plainText(const DecimalNumber& number)
{
    return (number.negative ? "-"_ba : QByteArray()) + number.digits + 'e' +
           QByteArray::number(number.exponent);
}

bool same(const std::optional<DecimalNumber>& a, const std::optional<DecimalNumber>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->negative == b->negative && a->digits == b->digits && a->exponent == b->exponent;
}

QString shown(const std::optional<DecimalNumber>& number)
{
    return number ? QString::fromLatin1(plainText(*number)) : u"no number"_s;
}

void checkNumber(const QString& text, const DecimalNumber& number)
{
    require(!number.digits.isEmpty(), "a number has digits", text);
    for (const char c : number.digits)
        require(c >= '0' && c <= '9', "digits are ASCII digits", text);

    const QByteArray plain = plainText(number);
    for (const QLocale& locale : {CommaLocale, PointLocale})
        require(same(readRegionalNumber(QString::fromLatin1(plain), locale), number),
                "the text of digits and exponent reads back as the same number",
                text + u" -> "_s + QString::fromLatin1(plain));

    const double value = toDouble(number);
    const double nearest = std::strtod(plain.constData(), nullptr);
    require(!std::isnan(value), "a number is never NaN", text);
    require(value == nearest && std::signbit(value) == std::signbit(nearest),
            "toDouble gives the nearest double",
            text + u": "_s + QString::number(value, 'g', 17) + u" instead of "_s +
                QString::number(nearest, 'g', 17));
}

// The price as digits with a decimal point where its exponent puts it, and nothing else.
QString pointedText(const DecimalNumber& price)
{
    QString text = QString::fromLatin1(price.digits);
    if (price.exponent < 0)
        text.insert(text.size() + price.exponent, u'.');
    return text;
}

void checkPrice(const QString& text, const QLocale& locale)
{
    const std::optional<DecimalNumber> price = readTypedPrice(text, locale);
    if (!price)
        return;
    require(!price->negative && price->exponent <= 0 && !price->digits.isEmpty(),
            "a price is digits without a sign", text);
    for (const char c : price->digits)
        require(c >= '0' && c <= '9', "a price's digits are ASCII digits", text);
    require(same(readTypedPrice(pointedText(*price), PointLocale), price),
            "a price reads back from its digits and decimal point", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<DecimalNumber> comma = readRegionalNumber(text, CommaLocale);
    const std::optional<DecimalNumber> point = readRegionalNumber(text, PointLocale);
    if (comma)
        checkNumber(text, *comma);
    if (point)
        checkNumber(text, *point);
    checkPrice(text, CommaLocale);
    checkPrice(text, PointLocale);

    // A text without commas, read with a decimal point, is the same number as the text with
    // its points made commas, read with a decimal comma: the separators alone differ.
    if (!text.contains(u',') && !text.contains(CommaLocale.groupSeparator())) {
        QString commaText = text;
        commaText.replace(u'.', u',');
        const std::optional<DecimalNumber> swapped = readRegionalNumber(commaText, CommaLocale);
        require(same(point, swapped), "the decimal separator alone differs between locales",
                text + u": "_s + shown(point) + u" and "_s + shown(swapped));
    }
    return 0;
}
