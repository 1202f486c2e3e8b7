// Values written out on one line of text, as a person reads them in a message or a list: a
// stored value as an SQL literal that tells every storage class and every byte apart, and a
// number in its shortest exact form.
#pragma once

#include "store/values/StoredValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// NULL; an integer in digits; a real in the shortest digits that read back as the same double,
// with ".0" when they would read as an integer; a text in single quotes; a blob as X'hex'.
QString storedValueLiteral(const StoredValue& value);

// A text in single quotes with each ' doubled. A control character, a backslash and each byte
// that is no part of a UTF-8 character are written \xNN, so the literal is one line of UTF-8
// that still shows every byte the text holds.
QString textLiteral(QByteArrayView text);

// The shortest digits that read back as the same double ("12.5", "1e+300", "-0"), in the form
// PostgreSQL reads; "inf" and "-inf" for the infinities.
QByteArray shortestNumberText(double number);
