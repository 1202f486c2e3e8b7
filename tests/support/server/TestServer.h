// The PostgreSQL server scripts/test starts for the tests (TARVELO_TEST_SERVER): databases made
// for a test and dropped after it, and a request log made on one from a request file as
// tarvelo-new-db --server --from makes it, or made once for a test program and filled anew for
// each of its cases. Without a server the tests are skipped, unless TARVELO_REQUIRE_SERVER says
// they must run.
#pragma once

#include "store/server/ServerConnection.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class TestServer
{
public:
    // Skips or fails the test in which it is called when there is no server; false then.
    static bool checkAvailable();

    TestServer();
    // Drops every database it made.
    ~TestServer();

    // The URI of a new empty database.
    QString createDatabase();
    // A new database holding the request log copied from the request file.
    QString createLogFrom(const QString& requestFile);
    // A new database holding an empty request log, as tarvelo-new-db --server makes it.
    QString createEmptyLog();
    // Makes the log hold the file's requests and nothing else, in one transaction, as a log
    // tarvelo-new-db --from has just made: its keys those of the file, and the next key the one
    // the file would give next (1 for an empty table). Throws ValuesWouldChange, leaving the log
    // as it was, when a value of the file would change on its way to the server.
    static void replaceLog(const QString& uri, const QString& requestFile);
    // Makes the file's request table hold the log's requests, keys and values as the program
    // would have written them to a file.
    static void copyLogToFile(const QString& uri, const QString& requestFile);
    // Makes the log hold the file's requests, in one transaction, as tarvelo-new-db --from copies
    // them; the key sequence only moves on, so a key is never handed out twice.
    // Returns whether it wrote anything: the log held or now holds a request.
    static bool copyFileToLog(const QString& requestFile, const QString& uri);
    // Drops a login role a test made, with the rights it was given in every database made here.
    void dropRole(const QString& role);
    // The URI of the maintenance database with another password.
    QString uriWithPassword(const QString& password) const;
    ServerConnection& administration() { return *m_administration; }
    // The database's name in a URI this server gave.
    static QString databaseOf(const QString& uri);
    // The log's keys in the order the server holds its requests, which a plain scan reads them
    // in.
    static QList<qint64> keysAsStored(ServerConnection& log);

private:
    QString uriOf(const QString& database) const;

    QUrl m_maintenance;
    std::unique_ptr<ServerConnection> m_administration;
    QStringList m_databases;
};
