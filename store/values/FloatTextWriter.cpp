#include "store/values/FloatTextWriter.h"

#include <charconv>
#include <cmath>

namespace {

// QLocale's 15 significant digits of a number whose shortest exact digits are no more than 15
// are those digits: any decimal of 15 digits reads back from a double unchanged.
constexpr int SignificantDigits = 15;

} // namespace

FloatTextWriter::FloatTextWriter(const QLocale& numbers)
    : m_numbers(numbers), m_decimalPoint(numbers.decimalPoint().toUtf8()),
      m_minus(numbers.negativeSign().toUtf8()), m_latinDigits(numbers.zeroDigit() == u'0')
{
}

void FloatTextWriter::append(double value, QByteArray& out) const
{
    if (!appendDecimalForm(value, out))
        out += floatText(value, m_numbers).toUtf8();
}

// The shortest digits that read back as the value, written with the point among them, as QLocale
// writes such a number; false for any other number (a whole one, one below 1, zero, one of 16
// digits or more, one in exponent form), which is left to QLocale.
bool FloatTextWriter::appendDecimalForm(double value, QByteArray& out) const
{
    if (!m_latinDigits || !std::isfinite(value) || value == 0)
        return false;
    char scientific[32];
    const std::to_chars_result written = std::to_chars(scientific, scientific + sizeof scientific,
                                                       value, std::chars_format::scientific);
    if (written.ec != std::errc())
        return false;
    // "-d.ddde+XX": the digits, then the exponent of the first one.
    const char* at = scientific;
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    char digits[24];
    int digitCount = 0;
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at != '.')
            digits[digitCount++] = *at;
    }
    const bool exponentNegative = at + 1 < written.ptr && at[1] == '-';
    int exponent = 0;
    if (at + 2 >= written.ptr || std::from_chars(at + 2, written.ptr, exponent).ec != std::errc())
        return false;
    const int pointAfter = (exponentNegative ? -exponent : exponent) + 1;
    if (digitCount > SignificantDigits || pointAfter <= 0 || pointAfter >= digitCount)
        return false;
    if (negative)
        out += m_minus;
    out.append(digits, pointAfter);
    out += m_decimalPoint;
    out.append(digits + pointAfter, digitCount - pointAfter);
    return true;
}
