// A worker's own read-only connection to the file the program has open, opened by the file's
// name and kept only when that name still leads to the same file.
#pragma once

#include "store/file/FileIdentity.h"

#include <QByteArray>

#include <memory>

struct sqlite3;

struct DatabaseCloser {
    void operator()(sqlite3* database) const;
};
using OwnedDatabase = std::unique_ptr<sqlite3, DatabaseCloser>;

struct SameFileOpening {
    enum class Outcome { Opened, Failed, OtherFile };
    Outcome outcome = Outcome::Failed;
    OwnedDatabase database;
};

// Opened, the connection waits for a program that holds the file as the program's own does.
SameFileOpening openSameFile(const QByteArray& fileName, FileIdentity file);
