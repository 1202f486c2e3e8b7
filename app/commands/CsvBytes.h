// CSV fields written straight into a block of UTF-8 bytes, as an export of many rows needs them:
// the same bytes as csvField(textNotFormula(visibleText(text))).toUtf8(), without a QString for
// each field.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>

class CsvBytes
{
public:
    explicit CsvBytes(QChar separator);

    // A stored text: a NUL shown as the grid shows it, kept from reading as a formula, quoted when
    // it must be.
    void appendText(QByteArrayView utf8, QByteArray& out) const;
    // A text the program wrote itself, such as a number, quoted when it must be.
    void appendWritten(QByteArrayView utf8, QByteArray& out) const;

private:
    void appendField(QByteArrayView utf8, bool formulaGuarded, QByteArray& out) const;
    bool mustBeQuoted(QByteArrayView utf8) const;

    QChar m_separator;
    char m_separatorByte;
};
