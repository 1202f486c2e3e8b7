// The one connection to the request file. It opens the file by its relative name, so
// the file lies in the working directory; SQLite creates an empty file when there is none.
#pragma once

#include <QString>

#include <memory>

struct sqlite3;

// Told of every row of the program's own inserts, updates and deletes, and of every rollback,
// so that what is kept of a table in memory can follow the file.
class RowChangeListener
{
public:
    virtual ~RowChangeListener() = default;
    virtual void rowChanged(const char* table, qint64 rowid) = 0;
    virtual void rolledBack() = 0;
};

class Connection
{
public:
    // How long a statement waits for another program that holds the file locked before it fails.
    static constexpr int BusyTimeoutMs = 2000;

    explicit Connection(QString databaseName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws DbError with the database's own message when the file cannot be opened.
    void open();
    // Ends an open transaction without committing it. Statements still prepared on the
    // connection keep it until they are finalized, and can no longer be run.
    void close();
    bool isOpen() const { return m_database != nullptr; }

    sqlite3* handle() const { return m_database.get(); }
    // Runs a statement that returns nothing; throws DbError on failure.
    void execute(const char* sql);
    // How many rows the last insert, update or delete changed; a commit does not count.
    qint64 changedRows() const;

    // One listener at a time; none stops telling.
    void setChangeListener(RowChangeListener* listener);
    // Counts the openings of the file: what was learnt through one opening may not hold for
    // the next.
    quint64 openings() const { return m_openings; }

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };

    void listenForChanges();

    QString m_databaseName;
    std::unique_ptr<sqlite3, Closer> m_database;
    RowChangeListener* m_changeListener = nullptr;
    quint64 m_openings = 0;
};

// While it lives, a statement on the connection that finds the file held by another program
// fails at once with SQLITE_BUSY instead of waiting out the busy timeout: for reads made while
// the window paints, which must never stop it.
class NoBusyWait
{
public:
    explicit NoBusyWait(sqlite3* database);
    ~NoBusyWait();
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    sqlite3* m_database;
};
