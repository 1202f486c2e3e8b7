// Which file a connection has open, by device and inode. Two connections opened by the same name
// need not be on the same file: a restore from a backup or a sync tool may have renamed another
// file over the name since the first was opened.
#pragma once

#include <QtGlobal>

#include <optional>

struct sqlite3;

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the connection's main file; nothing when that file is no longer under the name
// it was opened by (renamed, replaced or deleted since), or the name cannot be looked up.
std::optional<FileIdentity> openFileIdentity(sqlite3* database);
