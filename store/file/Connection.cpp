/*
 * Owns the SQLite handle and turns failed calls into DbError. SQLite's hooks belong to one
 * opening, so both open() and setChangeListener() go through listenForChanges(): a listener may be
 * set before or after opening and survives a reopening. NoBusyWait works on the same handle and
 * switches its busy timeout off for a while.
 */
#include "store/file/Connection.h"

#include "store/DbError.h"

#include <sqlite3.h>

void Connection::Closer::operator()(sqlite3* database) const
{
    // Plain sqlite3_close would refuse while statements are still prepared.
    sqlite3_close_v2(database);
}

Connection::Connection(QString databaseName) : m_databaseName(std::move(databaseName)) {}

Connection::~Connection()
{
    close();
}

void Connection::open()
{
    if (isOpen())
        return;
    sqlite3* database = nullptr;
    // Only the thread that opened the connection uses it (the workers open their own), so SQLite
    // need not lock it at every call: a long export makes millions of them.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int result =
        sqlite3_open_v2(m_databaseName.toUtf8().constData(), &database, flags, nullptr);
    // SQLite usually gives a handle even when opening fails. Owning it first closes it on the
    // throw, and m_database stays empty, so isOpen() remains false.
    std::unique_ptr<sqlite3, Closer> opened(database);
    if (result != SQLITE_OK)
        throw DbError(
            QString::fromUtf8(database ? sqlite3_errmsg(database) : sqlite3_errstr(result)));
    sqlite3_busy_timeout(database, BusyTimeoutMs);
    m_database = std::move(opened);
    ++m_openings;
    listenForChanges();
}

void Connection::setChangeListener(RowChangeListener* listener)
{
    m_changeListener = listener;
    if (isOpen())
        listenForChanges();
}

void Connection::listenForChanges()
{
    if (!m_changeListener) {
        sqlite3_update_hook(handle(), nullptr, nullptr);
        sqlite3_rollback_hook(handle(), nullptr, nullptr);
        return;
    }
    // Runs in the middle of the changing statement, so the listener must not use this connection
    // from it. The pointer is not owned: the listener must be unset before it dies.
    sqlite3_update_hook(
        handle(),
        [](void* listener, int, const char*, const char* table, sqlite3_int64 rowid) {
            static_cast<RowChangeListener*>(listener)->rowChanged(table, rowid);
        },
        m_changeListener);
    sqlite3_rollback_hook(
        handle(), [](void* listener) { static_cast<RowChangeListener*>(listener)->rolledBack(); },
        m_changeListener);
}

void Connection::close()
{
    m_database.reset();
}

qint64 Connection::changedRows() const
{
    return isOpen() ? sqlite3_changes64(handle()) : 0;
}

void Connection::execute(const char* sql)
{
    if (sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle())));
}

NoBusyWait::NoBusyWait(sqlite3* database) : m_database(database)
{
    sqlite3_busy_timeout(m_database, 0);
}

NoBusyWait::~NoBusyWait()
{
    // Sets the fixed timeout, not the one found before, so with two nested on one connection the
    // end of the inner one already brings the waiting back.
    sqlite3_busy_timeout(m_database, Connection::BusyTimeoutMs);
}
