/*
 * Lets a store test run unchanged on the file or on the server. On the server, prepare() has to
 * come before the other steps, as it sets the URI they use.
 */
#include "tests/support/TestLog.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool TestLog::isOnServer()
{
    return qEnvironmentVariable("TARVELO_TEST_BACKEND") == u"server"_s;
}

void TestLog::prepare()
{
    if (!isOnServer() || !TestServer::checkAvailable())
        return;
    m_server.emplace();
    m_uri = m_server->createEmptyLog();
}

void TestLog::takeOverDb()
{
    if (isOnServer())
        TestServer::replaceLog(m_uri, u"db"_s);
}

std::unique_ptr<RequestStore> TestLog::openStore() const
{
    std::unique_ptr<RequestStore> store = makeRequestStore(isOnServer() ? m_uri : u"./db"_s);
    store->open();
    return store;
}

void TestLog::changeElsewhere(RequestStore& store, const std::function<void()>& change)
{
    // The spy listens before the change is made, so a notice arriving during change() counts too.
    QSignalSpy told(&store, &RequestStore::changedElsewhere);
    change();
    if (isOnServer())
        QTRY_VERIFY(!told.isEmpty());
}
