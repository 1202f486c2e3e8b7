/*
 * Makes databases for tests through one administration connection, and drops them through it in
 * the destructor. The URIs it hands out are the maintenance URI with its path or password
 * replaced.
 */
#include "tests/support/TestServer.h"

#include "server/FileCopy.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool TestServer::checkAvailable()
{
    if (!qEnvironmentVariableIsEmpty("TARVELO_TEST_SERVER"))
        return true;
    // These calls record the outcome but the caller's test function goes on, so the caller has to
    // return when it gets false.
    if (qEnvironmentVariableIsSet("TARVELO_REQUIRE_SERVER"))
        QTest::qFail("TARVELO_TEST_SERVER is not set: scripts/test starts the server", __FILE__,
                     __LINE__);
    else
        QTest::qSkip("no test server: scripts/test starts one", __FILE__, __LINE__);
    return false;
}

TestServer::TestServer()
    : m_maintenance(qEnvironmentVariable("TARVELO_TEST_SERVER")),
      m_administration(std::make_unique<ServerConnection>(m_maintenance.toString()))
{
}

TestServer::~TestServer()
{
    // FORCE ends sessions still open on the database, which would otherwise block the drop; IF
    // EXISTS allows for one that is already gone.
    for (const QString& database : m_databases)
        m_administration->execute(
            u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(database).toUtf8());
}

QString TestServer::createDatabase()
{
    const QString name = u"tarvelo_test_%1"_s.arg(QRandomGenerator::global()->generate());
    m_administration->execute(u"CREATE DATABASE %1"_s.arg(name).toUtf8());
    m_databases.append(name);
    QUrl database = m_maintenance;
    database.setPath(u'/' + name);
    return database.toString();
}

QString TestServer::createLogFrom(const QString& requestFile)
{
    const QString uri = createDatabase();
    ServerConnection server(uri);
    makeLogFromFile(server, requestFile);
    return uri;
}

QString TestServer::uriWithPassword(const QString& password) const
{
    QUrl uri = m_maintenance;
    uri.setPassword(password);
    return uri.toString();
}

QString TestServer::databaseOf(const QString& uri)
{
    // The path begins with a slash: /tarvelo_test_7 gives tarvelo_test_7.
    return QUrl(uri).path().mid(1);
}
