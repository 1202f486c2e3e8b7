#include "store/file/SameFileReading.h"

#include "store/file/Connection.h"

#include <sqlite3.h>

void DatabaseCloser::operator()(sqlite3* database) const
{
    sqlite3_close_v2(database);
}

SameFileOpening openSameFile(const QByteArray& fileName, FileIdentity file)
{
    using Outcome = SameFileOpening::Outcome;
    sqlite3* opened = nullptr;
    const int result =
        sqlite3_open_v2(fileName.constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    OwnedDatabase database(opened);
    if (result != SQLITE_OK)
        return {};
    // Once both are open, the same identity is the same file, whatever is renamed later.
    if (openFileIdentity(opened) != file)
        return {Outcome::OtherFile, nullptr};
    sqlite3_busy_timeout(opened, Connection::BusyTimeoutMs);
    return {Outcome::Opened, std::move(database)};
}
