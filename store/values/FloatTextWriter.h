// floatText() for a caller that writes a great many numbers as UTF-8, an export for instance:
// the locale's signs are looked up once, and a number with a fractional part and at most 15
// significant digits, as prices are, is written without going through QLocale. The bytes are
// always those of floatText().
#pragma once

#include "store/values/FieldValue.h"

#include <QByteArray>
#include <QLocale>

class FloatTextWriter
{
public:
    explicit FloatTextWriter(const QLocale& numbers = numberLocale());

    void append(double value, QByteArray& out) const;

private:
    bool appendDecimalForm(double value, QByteArray& out) const;

    QLocale m_numbers;
    QByteArray m_decimalPoint;
    QByteArray m_minus;
    bool m_latinDigits;
};
