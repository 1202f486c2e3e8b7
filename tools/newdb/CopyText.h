// Values in the text format of PostgreSQL's COPY: tab between columns, \N for NULL, and a
// backslash before each tab, newline, carriage return and backslash of a text.
#pragma once

#include "store/values/ServerHeldValue.h"

#include <QByteArray>

// Appends the value as its column's type reads it: a text, an integer, a number in the
// shortest form that reads back as the same double, or a date "yyyy-mm-dd".
void appendCopyValue(QByteArray& line, const ServerHeldValue& value);
