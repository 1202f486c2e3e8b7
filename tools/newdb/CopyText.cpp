#include "tools/newdb/CopyText.h"

#include <QStringDecoder>

#include <charconv>

namespace {

bool isServerText(QByteArrayView text)
{
    if (text.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    return !utf8.hasError();
}

void appendEscapedText(QByteArray& line, QByteArrayView text)
{
    for (const char character : text) {
        switch (character) {
        case '\\':
            line.append("\\\\");
            break;
        case '\t':
            line.append("\\t");
            break;
        case '\n':
            line.append("\\n");
            break;
        case '\r':
            line.append("\\r");
            break;
        default:
            line.append(character);
        }
    }
}

void appendNumber(QByteArray& line, double number)
{
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    line.append(digits, end.ptr - digits);
}

} // namespace

bool appendCopyValue(QByteArray& line, const FieldValue& value)
{
    if (value.isNull) {
        line.append("\\N");
        return true;
    }
    switch (value.type) {
    case FieldType::Integer:
        line.append(QByteArray::number(value.integer));
        return true;
    case FieldType::Float:
        appendNumber(line, value.real);
        return true;
    case FieldType::Date:
        if (!value.date.isValid() || value.date.year() < 1 || value.date.year() > 9999)
            return false;
        line.append(value.date.toString(Qt::ISODate).toLatin1());
        return true;
    case FieldType::Text:
        break;
    }
    if (!isServerText(value.text))
        return false;
    appendEscapedText(line, value.text);
    return true;
}
