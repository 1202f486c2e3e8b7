/*
 * Begins and ends the connection's transaction, asking SQLite for its state before each step
 * instead of keeping a flag.
 */
#include "store/file/Transaction.h"

#include "store/file/Connection.h"

#include <sqlite3.h>

Transaction::Transaction(Connection& connection) : m_connection(connection) {}

bool Transaction::isActive() const
{
    // SQLite turns autocommit off while a transaction is open, so 0 means active.
    return m_connection.isOpen() && sqlite3_get_autocommit(m_connection.handle()) == 0;
}

void Transaction::makeActive()
{
    if (isActive())
        return;
    m_connection.open();
    m_connection.execute("BEGIN");
}

void Transaction::commit()
{
    if (isActive())
        m_connection.execute("COMMIT");
}

void Transaction::rollBack()
{
    // The result is ignored, so a failed rollback throws nothing.
    if (isActive())
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::endIfOnlyRead()
{
    if (isActive() && sqlite3_txn_state(m_connection.handle(), nullptr) != SQLITE_TXN_WRITE)
        m_connection.execute("COMMIT");
}
