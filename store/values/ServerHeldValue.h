// What a server's request column will hold for a value of a request file: the program's reading
// of it in the column's server type, and whether that is another value than the file holds. A
// copy of a file to a server, or an import of one into a server log, lists what would change
// and changes nothing unnoticed.
#pragma once

#include "store/values/FieldValue.h"
#include "store/values/StoredValue.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The status the server holds for one that is no whole number (2.5, "x1", a blob). Like that
// value it is no status: the program takes only the whole numbers 0 to 4 for one, so the request
// is listed under "Все" alone, with no colour.
constexpr qint64 NoStatus = -1;

struct ServerHeldValue {
    FieldType type = FieldType::Text; // the column's
    bool isNull = true;
    qint64 integer = 0;
    double real = 0;
    QDate date;      // in the years 1 to 9999
    QByteArray text; // UTF-8 without a NUL
    bool changed = false;
};

// The value a column of the given type holds for a value the file stores there, which the
// program reads as read. Held as it is: a text in UTF-8 without a NUL (a number or a blob stored
// in a text column as the text the program reads from it); a price that is a number, or a text
// that is wholly one ("12.5", "12,50"); a date that is a text "yyyy-mm-dd" or a whole day count;
// a whole number, a whole real or the digits of one in a column of whole numbers; NULL. Anything
// else is changed to what the program shows for it: a text with U+FFFD for each NUL and each
// byte sequence that is not UTF-8, a price read as its leading number, a date's day or the date
// zero, NoStatus. The key is always whole in a request file: SQLite keeps it so.
ServerHeldValue serverHeldValue(FieldType column, const StoredValue& stored,
                                const FieldValue& read);

// The held value as the server shows it: NULL, a number, a date "yyyy-mm-dd", a quoted text.
QString heldValueText(const ServerHeldValue& value);
