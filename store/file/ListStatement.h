// The statement that lists the requests, with the filter bound to its five parameters. The
// store's list and the benchmark's floor both run it, so the floor measures what the program
// runs. Only this file names the statement's parameters; everyone else gives a RequestFilter.
#pragma once

#include "store/RequestFilter.h"
#include "store/file/Statement.h"

#include <QByteArray>
#include <QString>

#include <array>

struct sqlite3;

namespace ListStatement {

using namespace Qt::Literals::StringLiterals;

// The statement's text. The part number's search key is compared respelt as
// store/values/PartNumberSpelling.h says, by a chain of replace() calls, so that any spelling of a
// part number finds the others. replace() keeps NULL, which lists nothing, and makes every other
// value text, a blob too. With no part number typed ("%%", as at start-up) the same rows are
// listed without calling replace() on each: the calls take several times as long as SQLite
// takes to read the whole table. Every LIKE takes the backslash as its escape character.
QString text();
inline const QString Text = text();

// The statement prepared on a connection with the filter bound. Throws DbError.
Statement prepared(sqlite3* database, const RequestFilter& filter);
// The last `count` requests the statement lists, the newest first, for a table the statement
// reads in rowid order. Throws DbError.
Statement preparedNewest(sqlite3* database, const RequestFilter& filter, int count);
// Binds the filter to a statement that uses the list statement's parameters.
void bindFilter(Statement& statement, const RequestFilter& filter);

} // namespace ListStatement
