// The search index's rows read from the request file: every request a slice at a time, or one
// request again by its rowid after the program changed it.
#pragma once

#include <QtGlobal>

#include <atomic>

class SearchIndex;
struct sqlite3;

namespace FileIndexRows {

// Appends every request of the table to the index, 50 000 under one lock on the file, so that
// no lock is held for long; the caller finishes the reading. Throws DbError when the file cannot
// be read, ShapeError when a request's key is not its rowid, and SearchLimitError when the table
// is past the index's limits; gives up, returning false, when `cancelled` is set.
bool appendAll(sqlite3* database, SearchIndex& index, const std::atomic_bool& cancelled);

// Reads the request of that rowid again, updated, inserted or deleted. Throws DbError when it
// cannot be read, ShapeError when its key is not its rowid, and SearchLimitError when the change
// takes the table past the limits.
void reread(sqlite3* database, SearchIndex& index, qint64 rowid);

} // namespace FileIndexRows
