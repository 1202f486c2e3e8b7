/*
 * Reads a connection's three counters into one value, to be compared with a later one.
 */
#include "store/file/FileState.h"

#include "store/file/Connection.h"
#include "store/file/Statement.h"

#include <sqlite3.h>

FileState FileState::of(const Connection& connection)
{
    Statement version(connection.handle(), QStringLiteral("pragma data_version"));
    version.step();
    // Rows later rolled back stay in this total.
    return {connection.openings(), sqlite3_column_int64(version.handle(), 0),
            sqlite3_total_changes64(connection.handle())};
}
