// Whether the request table is of the shape the search index assumes: an ordinary table with
// rowids, read by the list statement in rowid order, whose rows the program's own writes change
// only in ways it is told of. Any other table is listed by the statement alone.
#pragma once

struct sqlite3;

// Throws DbError when the file cannot be read.
bool isSearchableTable(sqlite3* database);
// Whether the request table is an ordinary table with rowids whose rows the program's own
// writes change only in ways it is told of, however the list statement reads it. Throws
// DbError.
bool isPlainRowidTable(sqlite3* database);
