/*
 * Writes stored values as one-line literals. storedValueLiteral() picks the form by storage class;
 * textLiteral() walks a text character by character, falling back to single escaped bytes where
 * the UTF-8 is broken. Reals take their digits from shortestNumberText().
 */
#include "store/values/ValueLiterals.h"

#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// How many bytes the UTF-8 character that starts the text has; 0 when the text does not start
// with a whole, valid one.
qsizetype utf8CharacterSize(QByteArrayView text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    // A stray continuation byte (0x80 to 0xBF) gets size 1 here and is then refused as invalid.
    // The text must not be empty.
    const qsizetype size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (size > text.size() || !text.first(size).isValidUtf8())
        return 0;
    return size;
}

bool isWrittenAsByte(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    // A backslash is written \x5C, so a text that spells out \x0A is not taken for a newline.
    return code < 0x20 || code == 0x7F || byte == '\\';
}

void appendByteEscape(QByteArray& literal, char byte)
{
    literal.append("\\x");
    literal.append(QByteArray(1, byte).toHex().toUpper());
}

QString realLiteral(double real)
{
    // SQLite reads a number beyond a double's range as infinity, so these literals read back as
    // the value.
    if (std::isinf(real))
        return real > 0 ? u"9.0e+999"_s : u"-9.0e+999"_s;
    QString digits = QString::fromLatin1(shortestNumberText(real));
    if (!digits.contains(u'.') && !digits.contains(u'e'))
        digits.append(u".0"_s);
    return digits;
}

} // namespace

QString storedValueLiteral(const StoredValue& value)
{
    switch (value.storage) {
    case StoredValue::Storage::Null:
        return u"NULL"_s;
    case StoredValue::Storage::Integer:
        return QString::number(value.integer);
    case StoredValue::Storage::Real:
        return realLiteral(value.real);
    case StoredValue::Storage::Text:
        return textLiteral(value.bytes);
    case StoredValue::Storage::Blob:
        break;
    }
    return u"X'"_s + QString::fromLatin1(value.bytes.toHex().toUpper()) + u'\'';
}

QString textLiteral(QByteArrayView text)
{
    QByteArray literal("'");
    while (!text.isEmpty()) {
        const qsizetype size = utf8CharacterSize(text);
        if (size == 0 || isWrittenAsByte(text.front()))
            appendByteEscape(literal, text.front());
        else if (text.front() == '\'')
            literal.append("''");
        else
            literal.append(text.first(size));
        // An invalid byte has size 0 but must still be stepped over, or the loop would never end.
        text = text.sliced(std::max<qsizetype>(size, 1));
    }
    literal.append('\'');
    return QString::fromUtf8(literal);
}

QByteArray shortestNumberText(double number)
{
    // The longest result, such as -2.2250738585072014e-308, has 24 characters, so the buffer
    // suffices.
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    return QByteArray(digits, end.ptr - digits);
}
