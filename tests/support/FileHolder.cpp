/*
 * Holds ./db through an SQLite connection of its own, kept open from hold() to release().
 */
#include "tests/support/FileHolder.h"

#include <sqlite3.h>

bool FileHolder::hold(const QByteArray& statements)
{
    return sqlite3_open("db", &m_database) == SQLITE_OK &&
           sqlite3_exec(m_database, statements.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void FileHolder::release()
{
    if (m_database)
        sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_database);
    // Lets the destructor call release() again: closing a null handle does nothing.
    m_database = nullptr;
}
