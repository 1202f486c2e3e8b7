// Values in the text format of PostgreSQL's COPY: tab between columns, \N for NULL, and a
// backslash before each tab, newline, carriage return and backslash of a text.
#pragma once

#include "store/values/FieldValue.h"

#include <QByteArray>

// Appends the value as its column's type reads it: a text, an integer, a number in the
// shortest form that reads back as the same double, or a date "yyyy-mm-dd". False, with nothing
// appended, for what a server column cannot hold: a text that is not valid UTF-8 or holds a NUL
// character, or a date outside the years 1 to 9999.
bool appendCopyValue(QByteArray& line, const FieldValue& value);
