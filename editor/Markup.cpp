#include "editor/Markup.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wide enough for a price in cents times a typed percentage, exactly; a product that does not
// fit is refused. The extension keyword keeps -Wpedantic quiet about the non-standard type.
__extension__ typedef __int128 Wide;

// numerator / denominator, the denominator a positive power of ten.
struct Fraction {
    Wide numerator = 0;
    Wide denominator = 1;
};

std::optional<Wide> powerOfTen(qint64 exponent)
{
    Wide power = 1;
    for (qint64 i = 0; i < exponent; ++i) {
        if (__builtin_mul_overflow(power, 10, &power))
            return std::nullopt;
    }
    return power;
}

// The exact value of a decimal, or nothing when it does not fit. Leading and trailing zeros
// are dropped first, so that only the significant digits have to fit.
std::optional<Fraction> fractionOf(const DecimalNumber& number)
{
    const QByteArray& digits = number.digits;
    qsizetype begin = 0;
    qsizetype end = digits.size();
    while (begin < end && digits[begin] == '0')
        ++begin;
    while (end > begin && digits[end - 1] == '0')
        --end;
    if (begin == end)
        return Fraction{};
    Wide value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, digits[i] - '0', &value))
            return std::nullopt;
    }
    const qint64 exponent = qint64{number.exponent} + (digits.size() - end);
    const std::optional<Wide> scale = powerOfTen(std::max<qint64>(exponent, 0));
    const std::optional<Wide> denominator = powerOfTen(std::max<qint64>(-exponent, 0));
    if (!scale || !denominator || __builtin_mul_overflow(value, *scale, &value))
        return std::nullopt;
    return Fraction{number.negative ? -value : value, *denominator};
}

// numerator / denominator (positive) to a whole number, a half rounded away from zero.
Wide roundedQuotient(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide magnitude = remainder < 0 ? -remainder : remainder;
    if (magnitude >= denominator - magnitude)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

std::optional<qint64> narrowed(Wide value)
{
    if (value < std::numeric_limits<qint64>::min() || value > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return static_cast<qint64>(value);
}

} // namespace

qint64 centsOf(double price)
{
    // The shortest text that reads back as the same double is the decimal the price was typed
    // as, so 0.285 is rounded as 0.285 and not as the 0.28499999… that is stored.
    char text[32];
    const char* end = std::to_chars(std::begin(text), std::end(text), price).ptr;
    const std::optional<DecimalNumber> number =
        readRegionalNumber(QString::fromLatin1(text, end - text), QLocale::c());
    const std::optional<Fraction> fraction = number ? fractionOf(*number) : std::nullopt;
    Wide hundredfold = 0;
    if (!fraction || __builtin_mul_overflow(fraction->numerator, 100, &hundredfold))
        return 0;
    return narrowed(roundedQuotient(hundredfold, fraction->denominator)).value_or(0);
}

std::optional<qint64> markedUpCents(qint64 priceCents, const DecimalNumber& percent)
{
    // Nothing marked up is nothing, however large the percentage.
    if (priceCents == 0)
        return 0;
    // price × (100 + percent) / 100, with the percentage as numerator / denominator.
    const std::optional<Fraction> fraction = fractionOf(percent);
    Wide denominator = 0;
    Wide factor = 0;
    Wide product = 0;
    if (!fraction || __builtin_mul_overflow(fraction->denominator, 100, &denominator) ||
        __builtin_add_overflow(denominator, fraction->numerator, &factor) ||
        __builtin_mul_overflow(Wide{priceCents}, factor, &product))
        return std::nullopt;
    return narrowed(roundedQuotient(product, denominator));
}

QString pointText(qint64 cents)
{
    // Unsigned, so that the most negative count has a magnitude too.
    const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : cents;
    const QString sign = cents < 0 ? u"-"_s : QString();
    return sign + u"%1.%2"_s.arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar(u'0'));
}

bool hasFractionOfACent(const DecimalNumber& number)
{
    const qsizetype beyondCents = qsizetype(-2) - number.exponent;
    if (beyondCents <= 0)
        return false;
    const QByteArray tail = number.digits.right(beyondCents);
    return std::any_of(tail.begin(), tail.end(), [](char digit) { return digit != '0'; });
}
