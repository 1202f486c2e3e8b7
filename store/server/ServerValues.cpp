/*
 * Turns the text cells of a PostgreSQL result into the program's values, and stored values back
 * into statement parameters. Both directions share one convention for doubles: the server's own
 * words for infinity and NaN, and locale-free digits otherwise. The two readers test for NULL
 * before looking at the text, because libpq gives an empty string for a NULL cell.
 */
#include "store/server/ServerValues.h"

#include "store/server/ServerConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

QByteArrayView textAt(const pg_result* result, int row, int column)
{
    return QByteArrayView(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

// The three words are matched first, since they are the server's spelling. Text that does not
// parse as a number gives 0.
double serverDouble(QByteArrayView text)
{
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Writes the shortest digits that read back as the same double, so 0.1 goes out as 0.1 and a value
// survives the round trip unchanged. That form takes at most 24 characters, which the buffer
// holds.
QByteArray numberText(double number)
{
    if (std::isnan(number))
        return QByteArrayLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    return QByteArray(digits, end.ptr - digits);
}

} // namespace

FieldValue serverFieldValue(const pg_result* result, int row, int column, FieldType type)
{
    FieldValue value;
    value.type = type;
    value.isNull = PQgetisnull(result, row, column);
    if (value.isNull)
        return value;
    const QByteArrayView text = textAt(result, row, column);
    switch (type) {
    case FieldType::Integer:
        value.integer = text.toLongLong();
        break;
    case FieldType::Float:
        value.real = serverDouble(text);
        break;
    case FieldType::Date:
        value.date = dateFromStoredText(text);
        break;
    case FieldType::Text:
        // A view into the result's memory, not a copy.
        value.text = text;
        break;
    }
    return value;
}

StoredValue serverStoredValue(const pg_result* result, int row, int column, FieldType type)
{
    StoredValue value;
    if (PQgetisnull(result, row, column))
        return value;
    const QByteArrayView text = textAt(result, row, column);
    switch (type) {
    case FieldType::Integer:
        value.storage = StoredValue::Storage::Integer;
        value.integer = text.toLongLong();
        return value;
    case FieldType::Float:
        value.storage = StoredValue::Storage::Real;
        value.real = serverDouble(text);
        return value;
    // A date keeps the server's text unparsed, so writing it back gives the same characters.
    case FieldType::Date:
    case FieldType::Text:
        break;
    }
    value.storage = StoredValue::Storage::Text;
    value.bytes = text.toByteArray();
    return value;
}

LikeValue serverLikeValue(std::optional<QByteArrayView> text)
{
    return text ? LikeValue::text(*text) : LikeValue();
}

qint64 serverKey(std::optional<QByteArrayView> text)
{
    bool isNumber = false;
    // An absent text leaves isNumber false, so NULL is refused just as malformed text is, while a
    // real key 0 passes.
    const qint64 number = text ? text->toLongLong(&isNumber) : 0;
    if (!isNumber)
        throw ServerError(QStringLiteral("a request's key came as no number"));
    return number;
}

QByteArray serverParameter(const StoredValue& value)
{
    switch (value.storage) {
    case StoredValue::Storage::Null:
        return {};
    case StoredValue::Storage::Integer:
        return QByteArray::number(value.integer);
    case StoredValue::Storage::Real:
        return numberText(value.real);
    case StoredValue::Storage::Text:
    case StoredValue::Storage::Blob:
        break;
    }
    // Never null, even when empty: an empty text is not NULL.
    return value.bytes.isNull() ? QByteArray("") : value.bytes;
}
