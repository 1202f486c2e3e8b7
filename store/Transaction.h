// The single transaction under every statement of the program. It begins when a list or a
// write needs it and ends only by a commit, which first closes every query that runs in it.
#pragma once

#include <QList>

class Connection;
class Query;

class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Asks the database itself, which also knows of a transaction it ended on its own.
    bool isActive() const;
    // Begins a transaction unless one is active, opening the connection first when it is closed.
    void makeActive();
    // Closes every query of the transaction, then commits. Throws DbError when the commit fails;
    // the transaction then stays active.
    void commit();
    // Undoes a failed write; the queries stay as they are.
    void rollBack();
    // Ends a transaction that has only read, so that its lock on the file does not keep a second
    // copy of the program from writing; one holding a write stays until its commit.
    void endIfOnlyRead();

    Connection& connection() const { return m_connection; }

    void attach(Query* query) { m_queries.append(query); }
    void detach(Query* query) { m_queries.removeAll(query); }
    void connectionClosing();

private:
    void closeQueries();

    Connection& m_connection;
    QList<Query*> m_queries;
};
