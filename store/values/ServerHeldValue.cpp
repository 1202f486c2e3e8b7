/*
 * Works out what a stored value becomes in a server column of a given type, and whether that is a
 * change. serverHeldValue() settles NULL first and then hands over to one function per type. Each
 * of these starts from heldValueOf(), fills the one field its type uses and sets changed itself.
 * heldValueText() later prints that same field, chosen by the type the value carries.
 */
#include "store/values/ServerHeldValue.h"

#include "store/values/SearchKey.h"
#include "store/values/ValueLiterals.h"
#include "store/values/VisibleText.h"

#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using Storage = StoredValue::Storage;

ServerHeldValue heldValueOf(FieldType column, bool isNull = false)
{
    ServerHeldValue held;
    held.type = column;
    held.isNull = isNull;
    return held;
}

bool isServerText(QByteArrayView text)
{
    return !text.contains('\0') && text.isValidUtf8();
}

ServerHeldValue heldText(const FieldValue& read)
{
    ServerHeldValue held = heldValueOf(FieldType::Text);
    held.changed = !isServerText(read.text);
    // fromUtf8() puts U+FFFD for invalid sequences and visibleText() for NULs; a text that needs
    // neither keeps its bytes.
    held.text =
        held.changed ? visibleText(QString::fromUtf8(read.text)).toUtf8() : read.text.toByteArray();
    return held;
}

// A number in the plain form "12.5", "-3", "1e5", with nothing before or after it.
std::optional<double> plainNumber(QByteArrayView text)
{
    double number = 0;
    const auto end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, number);
    // from_chars() stops at the first character that does not fit, so "12 kg" ends short of the
    // end and is refused; it also reads "inf" and "nan", which isfinite() refuses.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool isExactlyDouble(qint64 integer)
{
    // 2^53 + 1 rounds to 2^53 as a double and comes back unequal. The largest qint64 rounds up to
    // 2^63, which no qint64 holds, so the bound must be tested before the cast back.
    const double real = static_cast<double>(integer);
    return real < 0x1p63 && static_cast<qint64>(real) == integer;
}

bool isPriceAsStored(const StoredValue& stored, double read)
{
    switch (stored.storage) {
    case Storage::Real:
        return true;
    case Storage::Integer:
        return isExactlyDouble(stored.integer);
    case Storage::Text: {
        const std::optional<double> number = plainNumber(stored.bytes);
        const std::optional<double> commaNumber = decimalCommaNumber(stored.bytes);
        return (number && *number == read) || (commaNumber && *commaNumber == read);
    }
    case Storage::Null:
    case Storage::Blob:
        break;
    }
    return false;
}

ServerHeldValue heldPrice(const StoredValue& stored, const FieldValue& read)
{
    ServerHeldValue held = heldValueOf(FieldType::Float);
    held.real = read.real;
    held.changed = !isPriceAsStored(stored, read.real);
    return held;
}

bool isServerDate(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool isDateAsStored(const StoredValue& stored, const QDate& held)
{
    // Days count from 30 December 1899, so 1 January 1900 is 2; a real of 2.5 matches no day count
    // and is reported as changed.
    const qint64 dayCount = dateZero().daysTo(held);
    switch (stored.storage) {
    case Storage::Text:
        return stored.bytes == DateText(held).toLatin1();
    case Storage::Integer:
        return stored.integer == dayCount;
    case Storage::Real:
        return stored.real == static_cast<double>(dayCount);
    case Storage::Null:
    case Storage::Blob:
        break;
    }
    return false;
}

ServerHeldValue heldDate(const StoredValue& stored, const FieldValue& read)
{
    ServerHeldValue held = heldValueOf(FieldType::Date);
    // The comparison below takes the date after this replacement, so a date outside the server's
    // years counts as changed, while a stored day count of 0 does not.
    held.date = isServerDate(read.date) ? read.date : dateZero();
    held.changed = !isDateAsStored(stored, held.date);
    return held;
}

// The text is the decimal digits of an integer, as that integer is written: "3", "-12", not
// "03", "+3", " 3" or "-0".
std::optional<qint64> canonicalInteger(QByteArrayView text)
{
    qint64 integer = 0;
    const auto end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, integer);
    // "03" and "-0" do parse, but are written back as "3" and "0", so it is the comparison that
    // refuses them.
    if (result.ec != std::errc() || result.ptr != end || QByteArray::number(integer) != text)
        return std::nullopt;
    return integer;
}

// The program reads a whole number stored as a real (3.0) as that number, and keeps any other
// real, and a text, as it is.
std::optional<qint64> wholeNumberAsStored(const StoredValue& stored, const FieldValue& read)
{
    if (read.type == FieldType::Integer)
        return read.integer;
    // Digits held in a blob are not taken for a number, hence the test of the storage class.
    if (read.type == FieldType::Text && stored.storage == Storage::Text)
        return canonicalInteger(read.text);
    return std::nullopt;
}

ServerHeldValue heldWholeNumber(const StoredValue& stored, const FieldValue& read)
{
    ServerHeldValue held = heldValueOf(FieldType::Integer);
    const std::optional<qint64> whole = wholeNumberAsStored(stored, read);
    // A stored -1 gives the same integer as NoStatus; only changed tells the two apart.
    held.integer = whole.value_or(NoStatus);
    held.changed = !whole;
    return held;
}

} // namespace

ServerHeldValue serverHeldValue(FieldType column, const StoredValue& stored, const FieldValue& read)
{
    if (read.isNull)
        return heldValueOf(column, true);
    switch (column) {
    case FieldType::Integer:
        return heldWholeNumber(stored, read);
    case FieldType::Float:
        return heldPrice(stored, read);
    case FieldType::Date:
        return heldDate(stored, read);
    case FieldType::Text:
        break;
    }
    return heldText(read);
}

QString heldValueText(const ServerHeldValue& value)
{
    if (value.isNull)
        return u"NULL"_s;
    switch (value.type) {
    case FieldType::Integer:
        return QString::number(value.integer);
    case FieldType::Float:
        return QString::fromLatin1(shortestNumberText(value.real));
    case FieldType::Date:
        return DateText(value.date);
    case FieldType::Text:
        break;
    }
    // The quotes keep a text that spells NULL or 12 apart from a real NULL and the number.
    return textLiteral(value.text);
}
