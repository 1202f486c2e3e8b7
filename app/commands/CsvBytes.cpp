#include "app/commands/CsvBytes.h"

#include "app/commands/CsvWriter.h"
#include "store/values/VisibleText.h"

#include <QString>

namespace {

// The characters textNotFormula() guards against.
bool startsFormula(char first)
{
    switch (first) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

bool isContinuation(quint8 byte)
{
    return (byte & 0xC0) == 0x80;
}

// UTF-8 that reads back into the same bytes and holds no NUL: Latin, Cyrillic and the other
// letters and signs of two and three bytes, without the specials at U+F000 and above (among them
// the byte-order mark and the noncharacters). Anything else is written through QString, which
// decides what it becomes.
bool isPlainUtf8(QByteArrayView text)
{
    const auto* byte = reinterpret_cast<const quint8*>(text.data());
    const auto* end = byte + text.size();
    while (byte < end) {
        const quint8 lead = *byte;
        if (lead >= 0x01 && lead < 0x80) {
            ++byte;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (end - byte < 2 || !isContinuation(byte[1]))
                return false;
            byte += 2;
        } else if (lead >= 0xE0 && lead <= 0xEE) {
            if (end - byte < 3 || !isContinuation(byte[1]) || !isContinuation(byte[2]) ||
                (lead == 0xE0 && byte[1] < 0xA0) || (lead == 0xED && byte[1] > 0x9F))
                return false;
            byte += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

CsvBytes::CsvBytes(QChar separator)
    : m_separator(separator), m_separatorByte(char(separator.unicode()))
{
}

void CsvBytes::appendText(QByteArrayView utf8, QByteArray& out) const
{
    if (isPlainUtf8(utf8))
        appendField(utf8, true, out);
    else
        out += csvField(textNotFormula(visibleText(QString::fromUtf8(utf8))), m_separator).toUtf8();
}

void CsvBytes::appendWritten(QByteArrayView utf8, QByteArray& out) const
{
    appendField(utf8, false, out);
}

void CsvBytes::appendField(QByteArrayView utf8, bool formulaGuarded, QByteArray& out) const
{
    const bool formula = formulaGuarded && !utf8.isEmpty() && startsFormula(utf8.front());
    if (!mustBeQuoted(utf8)) {
        if (formula)
            out += '\'';
        out += utf8;
        return;
    }
    out += '"';
    if (formula)
        out += '\'';
    for (char byte : utf8) {
        if (byte == '"')
            out += '"';
        out += byte;
    }
    out += '"';
}

bool CsvBytes::mustBeQuoted(QByteArrayView utf8) const
{
    for (char byte : utf8) {
        if (byte == m_separatorByte || byte == '"' || byte == '\r' || byte == '\n')
            return true;
    }
    return false;
}
