// The editor's choice lists of the request file: read from a connection of their own to the
// file the program has open, and held while FileState (the opening, data_version and the
// connection's own changes) is what they were read at, following the program's writes; any
// other change to the file (another program's commit, a write they did not follow, another
// opening) drops them.
#pragma once

#include "store/choices/ChoiceCache.h"
#include "store/file/FileState.h"

class Connection;

class FileChoices : public ChoiceCache
{
    Q_OBJECT

public:
    explicit FileChoices(Connection& connection, QObject* parent = nullptr);

    // The program committed the write; `changesBefore` is the connection's count of changed rows
    // just before the write ran. A write that changed other rows as well drops the lists.
    void follow(const WrittenRequest& written, qint64 changesBefore);
    // Starts reading the lists on a worker thread, unless they are being read or those held are
    // of the file as it is now.
    void readInBackground();

protected:
    // Throws DbError when the file cannot be read.
    bool heldListsAreCurrent() override;

private:
    Connection& m_connection;
    // What the lists held, or being read, were read at.
    FileState m_state;
};
