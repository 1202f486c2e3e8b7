/*
 * Opens a database by path without write access and hands it over as an owning pointer.
 */
#include "store/file/ReadOnlyFile.h"

#include "store/DbError.h"
#include "store/file/Connection.h"

#include <sqlite3.h>

OwnedDatabase openReadOnly(const QString& path)
{
    sqlite3* opened = nullptr;
    const int result =
        sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, since SQLite can return a handle even on failure.
    OwnedDatabase database(opened);
    if (result != SQLITE_OK)
        throw DbError(QString::fromUtf8(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result)));
    sqlite3_busy_timeout(opened, Connection::BusyTimeoutMs);
    return database;
}
