// The request table on a server: the columns of the file's table T1, each with the type the
// server holds it in, which is also how the program reads it.
#pragma once

#include "store/values/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ServerColumns {

struct Column {
    QString name;
    FieldType type;
};

// Every column, the key first, in the table's order.
const QList<Column>& all();
QStringList names();
QList<FieldType> types();
// The type of the column of that name; Text for a name the table does not have.
FieldType typeOf(const QString& name);
// The columns' names quoted for a statement, comma-separated.
QString selectList();
// The table's name quoted for a statement.
QString table();

// A text as a string literal with escapes, which reads the same whatever the server's
// standard_conforming_strings is.
QString escapedLiteral(const QString& text);

// A search key as a filter compares it: its ASCII letters in lower case, as the file's LIKE
// ignores their case, and for the part number respelt as store/values/PartNumberSpelling.h says.
// The server's trigram indexes are made on the same expressions, which is what lets them serve
// a filter.
QString searchExpression(const QString& keyColumn, bool respellPartNumber);

} // namespace ServerColumns
