// Which state of the file something was read from: the opening of the file, the commits of other
// programs (PRAGMA data_version) and the rows this connection has written since it opened. What
// was read stays true while all three are the same.
#pragma once

#include <QtGlobal>

class Connection;

struct FileState {
    quint64 opening = 0;
    qint64 dataVersion = 0;
    qint64 ownChanges = 0;

    // Throws DbError when the file cannot be read.
    static FileState of(const Connection& connection);

    bool operator==(const FileState& other) const
    {
        return opening == other.opening && dataVersion == other.dataVersion &&
               ownChanges == other.ownChanges;
    }
    bool operator!=(const FileState& other) const { return !(*this == other); }
};
