#include "store/file/FileIdentity.h"

#include <sqlite3.h>

#include <sys/stat.h>

std::optional<FileIdentity> openFileIdentity(sqlite3* database)
{
    const char* name = sqlite3_db_filename(database, "main");
    struct stat named;
    if (!name || !*name || stat(name, &named) != 0)
        return std::nullopt;
    // Asked after the look-up: SQLite then vouches that the name still led to its open file.
    int moved = 1;
    if (sqlite3_file_control(database, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
        moved)
        return std::nullopt;
    return FileIdentity{quint64(named.st_dev), quint64(named.st_ino)};
}
