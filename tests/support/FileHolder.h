// Another program on ./db that holds it in a transaction until released: one that is saving
// (BEGIN IMMEDIATE: others may still read), one that has taken the file for itself (BEGIN
// EXCLUSIVE: others may not even read), or one in the middle of a read.
#pragma once

#include <QByteArray>

struct sqlite3;

class FileHolder
{
public:
    FileHolder() = default;
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    ~FileHolder() { release(); }

    // Opens ./db and runs the statements, which leave a transaction open; false when either
    // fails.
    bool hold(const QByteArray& statements);
    // Commits what it holds, then lets go of the file.
    void release();

private:
    sqlite3* m_database = nullptr;
};
