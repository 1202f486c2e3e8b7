/*
 * Makes PostgreSQL databases for tests and moves request logs between them and SQLite files in
 * both directions. The administration connection creates and drops databases and roles; work
 * inside a log goes through a connection to that log's own URI. Each database made is noted in
 * m_databases, which the destructor and dropRole() go through. The copies into an existing log or
 * file run in one transaction, so a failure before the commit doesn't leave a half-filled table.
 */
#include "tests/support/server/TestServer.h"

#include "store/file/Connection.h"
#include "store/file/Statement.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerValues.h"
#include "tools/newdb/FileCopy.h"
#include "tools/newdb/ServerSchema.h"

#include <libpq-fe.h>

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool TestServer::checkAvailable()
{
    if (!qEnvironmentVariableIsEmpty("TARVELO_TEST_SERVER"))
        return true;
    // qFail() and qSkip() mark the test without ending the caller's function, so the caller must
    // return on false.
    if (qEnvironmentVariableIsSet("TARVELO_REQUIRE_SERVER"))
        QTest::qFail("TARVELO_TEST_SERVER is not set: scripts/test starts the server", __FILE__,
                     __LINE__);
    else
        QTest::qSkip("no test server: scripts/test starts one", __FILE__, __LINE__);
    return false;
}

// The connection is built from m_maintenance, which therefore has to stay declared before it.
TestServer::TestServer()
    : m_maintenance(qEnvironmentVariable("TARVELO_TEST_SERVER")),
      m_administration(std::make_unique<ServerConnection>(m_maintenance.toString()))
{
}

TestServer::~TestServer()
{
    // A session a test left open would block a plain drop; FORCE ends it first.
    for (const QString& database : m_databases)
        m_administration->execute(
            u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(database).toUtf8());
}

QString TestServer::createDatabase()
{
    // Lower-case letters, digits and underscores only, so the name needs no quoting in SQL and no
    // escaping in a URI.
    const QString name = u"tarvelo_test_%1"_s.arg(QRandomGenerator::global()->generate());
    m_administration->execute(u"CREATE DATABASE %1"_s.arg(name).toUtf8());
    m_databases.append(name);
    return uriOf(name);
}

QString TestServer::uriOf(const QString& database) const
{
    QUrl uri = m_maintenance;
    uri.setPath(u'/' + database);
    return uri.toString();
}

void TestServer::dropRole(const QString& role)
{
    // PostgreSQL refuses to drop a role that still owns objects or holds rights, and DROP OWNED
    // reaches only the objects of the database it runs in, hence a connection to each.
    for (const QString& database : m_databases)
        ServerConnection(uriOf(database)).execute(u"DROP OWNED BY %1"_s.arg(role).toUtf8());
    m_administration->execute(u"DROP ROLE %1"_s.arg(role).toUtf8());
}

QString TestServer::createLogFrom(const QString& requestFile)
{
    const QString uri = createDatabase();
    ServerConnection server(uri);
    makeLogFromFile(server, requestFile);
    return uri;
}

QString TestServer::createEmptyLog()
{
    const QString uri = createDatabase();
    ServerConnection server(uri);
    ServerSchema::createRequestTable(server);
    ServerSchema::createIndexesAndNotification(server);
    return uri;
}

void TestServer::replaceLog(const QString& uri, const QString& requestFile)
{
    ServerConnection log(uri);
    log.execute("BEGIN");
    try {
        // The restart of the key sequence belongs to the transaction as the emptying does, so a
        // rollback brings back both.
        log.execute(u"TRUNCATE %1 RESTART IDENTITY"_s.arg(ServerColumns::table()).toUtf8());
        copyRequestsFromFile(log, requestFile, ValueChanges::Refused, [](qint64, qint64) {});
        ServerSchema::moveKeySequencePastStoredKeys(log);
        log.execute("COMMIT");
    } catch (...) {
        log.rollBackQuietly();
        throw;
    }
}

void TestServer::copyLogToFile(const QString& uri, const QString& requestFile)
{
    ServerConnection log(uri);
    const ServerResult requests = log.execute(
        u"SELECT %1 FROM %2"_s.arg(ServerColumns::selectList(), ServerColumns::table()).toUtf8());
    // Names, types and the select list must share one order: a value is read by its column's
    // position and bound under the name at that position.
    const QStringList names = ServerColumns::names();
    const QList<FieldType> types = ServerColumns::types();
    QStringList parameters;
    for (const QString& name : names)
        parameters.append(u':' + name);
    // Columns A and B give "insert into T1 (A,B) values (:A,:B)".
    const QString insertSql =
        u"insert into T1 (%1) values (%2)"_s.arg(names.join(u','), parameters.join(u','));

    Connection file(requestFile);
    file.open();
    file.execute("begin");
    file.execute("delete from T1");
    for (int row = 0; row < PQntuples(requests.get()); ++row) {
        // A fresh statement for each request, so no value bound for the previous row can carry
        // over.
        Statement insert(file.handle(), insertSql);
        for (int column = 0; column < names.size(); ++column)
            insert.bindStored(names[column],
                              serverStoredValue(requests.get(), row, column, types[column]));
        insert.step();
    }
    file.execute("commit");
}

bool TestServer::copyFileToLog(const QString& requestFile, const QString& uri)
{
    ServerConnection log(uri);
    log.execute("BEGIN");
    // DELETE reports how many rows it removed, which the return value needs; TRUNCATE would not.
    const ServerResult deleted =
        log.execute(u"DELETE FROM %1"_s.arg(ServerColumns::table()).toUtf8());
    const CopiedRequests copied =
        copyRequestsFromFile(log, requestFile, ValueChanges::Refused, [](qint64, qint64) {});
    // With 5 as the largest key and 8 the last one given, nextval yields 9 and the next request
    // gets 10; with 12 as the largest it gets 13. In an empty table max is null, which greatest()
    // ignores.
    log.execute(R"sql(SELECT setval(pg_get_serial_sequence('"T1"', 'Number'),
                                    greatest(max("Number"),
                                             nextval(pg_get_serial_sequence('"T1"', 'Number'))))
                      FROM "T1")sql");
    log.execute("COMMIT");
    // An empty file copied over an empty log gives false; over a log of three requests it gives
    // true, for the three deleted.
    return copied.count > 0 || QByteArrayView(PQcmdTuples(deleted.get())).toLongLong() > 0;
}

QString TestServer::uriWithPassword(const QString& password) const
{
    QUrl uri = m_maintenance;
    uri.setPassword(password);
    return uri.toString();
}

QString TestServer::databaseOf(const QString& uri)
{
    return QUrl(uri).path().mid(1);
}

QList<qint64> TestServer::keysAsStored(ServerConnection& log)
{
    // A column beside the key, which alone could be read from its index, in key order.
    const ServerResult rows = log.execute(R"(SELECT "Number", "Srok" FROM "T1")");
    QList<qint64> keys;
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        keys.append(QByteArrayView(PQgetvalue(rows.get(), row, 0)).toLongLong());
    return keys;
}
