/*
 * Reads stored text and day counts into numbers and dates, and writes values as regional text. The
 * FieldValue conversions share one shape: NULL is answered first, then the type picks the member
 * to convert, and text is parsed after the switch. Text that is no number makes asInteger() and
 * asFloat() throw, while wholeNumber() returns nothing and an unreadable date becomes dateZero().
 * Day counts are taken from dateZero() in both directions.
 */
#include "store/values/FieldValue.h"

#include "store/DbError.h"
#include "store/values/SearchKey.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

bool readDecimal(QByteArrayView digits, int& value)
{
    // Nine digits at most, so the largest value, 999999999, fits an int. A sign or a blank is
    // refused like any other non-digit.
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<qint64> integerFromText(QByteArrayView text)
{
    bool ok = false;
    const qint64 value = QString::fromUtf8(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

namespace {

QByteArrayView withoutBlanksAtEnds(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff", as SQLite's own date functions write a time of day.
bool isTimeOfDay(QByteArrayView text)
{
    // A fraction needs seconds before it: "12:34:56.5" passes and "12:34.5" does not. The numbers
    // are read only to check them.
    const qsizetype point = text.indexOf('.');
    const QByteArrayView clock = point < 0 ? text : text.first(point);
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    if (point >= 0 && !readDecimal(text.sliced(point + 1), fraction))
        return false;
    // The length is checked before the colons are looked up by index.
    if (clock.size() != 5 && clock.size() != 8)
        return false;
    if (clock[2] != ':' || (clock.size() == 8 && clock[5] != ':'))
        return false;
    return readDecimal(clock.first(2), hour) && readDecimal(clock.sliced(3, 2), minute) &&
           (clock.size() == 5 || readDecimal(clock.sliced(6, 2), second)) && hour < 24 &&
           minute < 60 && second < 60 && (point < 0 || clock.size() == 8);
}

// The day of a stored date's text, a time of day after it (" 12:34:56" or "T12:34") set aside.
QByteArrayView dayPart(QByteArrayView text)
{
    // A missing separator gives -1, so the larger index is the one present: 10 in
    // "2024-01-05T12:34".
    const qsizetype timeAt = std::max(text.indexOf(' '), text.indexOf('T'));
    if (timeAt < 0)
        return text;
    // Anything else after the day yields an empty view, which has no hyphen and so reads as
    // dateZero().
    return isTimeOfDay(text.sliced(timeAt + 1)) ? text.first(timeAt) : QByteArrayView();
}

} // namespace

// A date with a time of day is that day; blanks around it are no part of it.
QDate dateFromStoredText(QByteArrayView stored)
{
    const QByteArrayView text = dayPart(withoutBlanksAtEnds(stored));
    const qsizetype firstHyphen = text.indexOf('-');
    // In "2024-1-5" the hyphens are at 4 and 6, leaving "2024", "1" and "5". With fewer than two
    // hyphens the test below stops before it slices.
    const qsizetype secondHyphen = firstHyphen < 0 ? -1 : text.indexOf('-', firstHyphen + 1);
    int year = 0;
    int month = 0;
    int day = 0;
    if (secondHyphen < 0 || !readDecimal(text.first(firstHyphen), year) ||
        !readDecimal(text.sliced(firstHyphen + 1, secondHyphen - firstHyphen - 1), month) ||
        !readDecimal(text.sliced(secondHyphen + 1), day))
        return dateZero();
    const QDate date(year, month, day);
    return date.isValid() ? date : dateZero();
}

std::optional<double> decimalCommaNumber(QByteArrayView text)
{
    const qsizetype digitsFrom = text.startsWith('-') ? 1 : 0;
    const qsizetype comma = text.indexOf(',');
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Refuses a text without a comma (-1) and one with no digit on either side of it. In "-3,5"
    // digitsFrom is 1 and comma is 2, which leaves "3" and "5".
    if (comma <= digitsFrom || comma + 1 >= text.size())
        return std::nullopt;
    const QByteArrayView whole = text.sliced(digitsFrom, comma - digitsFrom);
    const QByteArrayView fraction = text.sliced(comma + 1);
    // A second comma fails here as a non-digit in the fraction: "1,234,5" is refused, but "1,234"
    // reads as 1.234.
    if (!std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return std::nullopt;
    // from_chars reads a point whatever the process's C locale is.
    QByteArray pointed = text.toByteArray();
    pointed[comma] = '.';
    double value = 0;
    const auto result = std::from_chars(pointed.cbegin(), pointed.cend(), value);
    if (result.ec != std::errc() || result.ptr != pointed.cend())
        return std::nullopt;
    return value;
}

QDate dateFromDayCount(double days)
{
    // The bound keeps the cast to qint64 below within range; NaN and infinities stop here too.
    if (!std::isfinite(days) || std::fabs(days) > 1e9)
        return dateZero();
    // Rounds down, not towards zero: 1.75 is day 1 and -0.5 is the day before dateZero().
    const QDate date = dateZero().addDays(static_cast<qint64>(std::floor(days)));
    return date.isValid() ? date : dateZero();
}

QString floatText(double value)
{
    return floatText(value, numberLocale());
}

QString floatText(double value, const QLocale& numbers)
{
    return numbers.toString(value, 'g', 15);
}

QString regionalDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Matches just two y's standing alone, so "dd/MM/yy" gains a full year and "yyyy" stays as it
    // is.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString dateDisplayText(const QDate& date)
{
    return QLocale().toString(date, regionalDateFormat());
}

QString FieldValue::asString() const
{
    if (isNull)
        return {};
    switch (type) {
    case FieldType::Integer:
        return QString::number(integer);
    case FieldType::Float:
        return floatText(real);
    case FieldType::Date:
        return dateDisplayText(date);
    case FieldType::Text:
        break;
    }
    return QString::fromUtf8(text);
}

qint64 FieldValue::asInteger() const
{
    if (isNull)
        return 0;
    switch (type) {
    case FieldType::Integer:
        return integer;
    case FieldType::Float:
        // llround() has no defined result beyond qint64, so large values are held just inside its
        // range. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(std::clamp(real, -9.2e18, 9.2e18));
    case FieldType::Date:
        return dateZero().daysTo(date);
    case FieldType::Text:
        break;
    }
    const std::optional<qint64> value = integerFromText(text);
    if (!value)
        throw DbError(QStringLiteral("\"%1\" is not a valid integer").arg(asString()));
    return *value;
}

std::optional<qint64> FieldValue::wholeNumber() const
{
    if (isNull)
        return 0;
    switch (type) {
    case FieldType::Integer:
        return integer;
    case FieldType::Float:
        // Unlike asInteger(), nothing is rounded: 3.0 gives 3 and 3.5 gives none. The range test
        // comes before the cast, which is undefined for a value that does not fit.
        if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9.2e18)
            return static_cast<qint64>(real);
        return std::nullopt;
    case FieldType::Date:
        return dateZero().daysTo(date);
    case FieldType::Text:
        break;
    }
    return integerFromText(text);
}

double FieldValue::asFloat() const
{
    if (isNull)
        return 0;
    switch (type) {
    case FieldType::Integer:
        // Beyond 2^53 a double cannot hold every integer: 9007199254740993 becomes
        // 9007199254740992.
        return double(integer);
    case FieldType::Float:
        return real;
    case FieldType::Date:
        return static_cast<double>(dateZero().daysTo(date));
    case FieldType::Text:
        break;
    }
    bool ok = false;
    // Read by the default locale, so the same text can be a number under one regional setting and
    // throw under another.
    const double value = QLocale().toDouble(QString::fromUtf8(text).trimmed(), &ok);
    if (!ok)
        throw DbError(QStringLiteral("\"%1\" is not a valid floating point value").arg(asString()));
    return value;
}

QDate FieldValue::asDate() const
{
    if (isNull)
        return dateZero();
    switch (type) {
    case FieldType::Integer:
        // The detour through double loses nothing: counts past 1e9 read as dateZero(), and smaller
        // ones are exact.
        return dateFromDayCount(double(integer));
    case FieldType::Float:
        return dateFromDayCount(real);
    case FieldType::Date:
        return date;
    case FieldType::Text:
        break;
    }
    return dateFromStoredText(text);
}
