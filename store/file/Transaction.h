// The single transaction under every statement of the program. It begins when a list or a
// write needs it and ends by a commit, or by a rollback of a failed write.
#pragma once

class Connection;

class Transaction
{
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Asks the database itself, which also knows of a transaction it ended on its own.
    bool isActive() const;
    // Begins a transaction unless one is active, opening the connection first when it is closed.
    void makeActive();
    // Throws DbError when the commit fails; the transaction then stays active.
    void commit();
    // Undoes a failed write.
    void rollBack();
    // Ends a transaction that has only read, so that its lock on the file does not keep a second
    // copy of the program from writing; one holding a write stays until its commit.
    void endIfOnlyRead();

    Connection& connection() const { return m_connection; }

private:
    Connection& m_connection;
};
