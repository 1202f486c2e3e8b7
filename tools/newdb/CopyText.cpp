/*
 * Turns one value into the bytes of a COPY field, by its type; the caller adds the tabs and the
 * newline that ends the row.
 */
#include "tools/newdb/CopyText.h"

#include "store/values/SearchKey.h"
#include "store/values/ValueLiterals.h"

namespace {

void appendEscapedText(QByteArray& line, QByteArrayView text)
{
    // Going byte by byte is enough in UTF-8, where these four bytes never occur inside a longer
    // character.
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

} // namespace

void appendCopyValue(QByteArray& line, const ServerHeldValue& value)
{
    // The null marker goes in unescaped; a text that reads \N itself comes out as \\N, so the two
    // stay apart.
    if (value.isNull) {
        line.append("\\N");
        return;
    }
    switch (value.type) {
    case FieldType::Integer:
        line.append(QByteArray::number(value.integer));
        return;
    case FieldType::Float:
        line.append(shortestNumberText(value.real));
        return;
    case FieldType::Date:
        line.append(DateText(value.date).toLatin1());
        return;
    case FieldType::Text:
        break;
    }
    appendEscapedText(line, value.text);
}
