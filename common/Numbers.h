// Reading a number the user typed, by the regional decimal and thousands separators. The
// typed markup percentage and the text typed into a price field are read by the same rule.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

// An exact decimal: (negative ? -1 : 1) × digits × 10^exponent, digits ASCII '0'...'9'.
struct DecimalNumber {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
};

// The number a text stands for, or nothing when it is not a number:
// 1. a thousands separator that differs from the decimal separator makes it no number;
// 2. a point where the decimal separator is not a point makes it no number;
// 3. the first decimal separator stands for the decimal point;
// 4. blanks and control characters at both ends are dropped; the rest must be an optional
//    sign, digits with an optional decimal point (at least one digit on either side) and an
//    optional exponent ("E" or "e", an optional sign, at least one digit).
std::optional<DecimalNumber> readRegionalNumber(const QString& text,
                                                const QLocale& locale = QLocale());

// A price as the user types it into a price field, or nothing when it is no price: digits with
// the regional decimal separator and at most one of it; between groups of three digits before
// it, blanks, no-break spaces or the regional thousands separator. As a convenience, the other
// one of "," and "." stands for the decimal separator when it is the only separator in the text
// ("15.75" under a decimal comma, "15,75" under a decimal point), unless exactly three digits
// follow it ("1.500" is a thousand and a half in one region and one and a half in another). No
// sign, no exponent; blanks at both ends are dropped.
std::optional<DecimalNumber> readTypedPrice(const QString& text, const QLocale& locale = QLocale());

// The nearest double; an exponent beyond the double's range gives infinity or zero.
double toDouble(const DecimalNumber& number);
