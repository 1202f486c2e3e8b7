// One value of a result row, already read by its column's declared type, and its conversions
// to what the program asks of a column: text, integer, floating-point number or date.
#pragma once

#include "store/values/FieldType.h"

#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

struct FieldValue {
    FieldType type = FieldType::Text;
    bool isNull = true;
    qint64 integer = 0;
    double real = 0;
    QDate date;
    QByteArrayView text; // UTF-8, valid while the result it was read from stays open

    QString asString() const;
    qint64 asInteger() const;
    // The value as a whole number when it is one (NULL reads as 0), without throwing: for code
    // that cannot report an error, such as painting.
    std::optional<qint64> wholeNumber() const;
    double asFloat() const;
    QDate asDate() const;
};

// A stored date text "year-month-day", each part a decimal integer; anything else, and a day
// that is not in the calendar, reads as the date zero.
QDate dateFromStoredText(QByteArrayView text);

// A stored text of digits with one decimal comma and an optional minus ("12,50", "-3,5"): how
// prices typed under a decimal comma were stored by earlier versions. It reads as its number
// wherever a price is read; any other text reads by SQLite's rule (its leading number).
std::optional<double> decimalCommaNumber(QByteArrayView text);

// A stored number counts the days after the date zero.
QDate dateFromDayCount(double days);

// A floating-point number as the grid and the clipboard show it: up to 15 significant digits,
// the regional decimal separator, no thousands separator, no trailing zeros.
QString floatText(double value);
// The same in the locale numberLocale() gave, for a caller that shows many numbers.
QString floatText(double value, const QLocale& numbers);
// The regional locale without thousands separators, in which numbers are shown.
QLocale numberLocale();

// The regional short date format, always with a four-digit year so that what is shown reads
// back as the same date.
QString regionalDateFormat();
QString dateDisplayText(const QDate& date);
