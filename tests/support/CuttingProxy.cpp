/*
 * Relays each accepted loopback connection through a server socket of its own, and drops the pair
 * around a COMMIT when a cut is armed. The listener and the sockets live in the proxy's thread, so
 * the constructor and destructor reach them by blocking queued calls, while the test's thread
 * steers the running proxy through atomics alone. For a cut after the commit, m_committing carries
 * the state from the client's COMMIT to the first bytes the server sends back.
 */
#include "tests/support/CuttingProxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The statement as a client sends it, simple or extended query alike: its text ends in a NUL.
bool holdsCommit(const QByteArray& bytes)
{
    // The literal's size counts the written NUL, so seven bytes are sought, and a longer statement
    // such as COMMIT PREPARED does not match.
    return bytes.contains(QByteArrayLiteral("COMMIT\0"));
}

} // namespace

CuttingProxy::CuttingProxy(const QString& serverUri)
{
    const QUrl server(serverUri);
    m_serverHost = server.host();
    m_serverPort = quint16(server.port());
    moveToThread(&m_thread);
    m_thread.start();
    // Blocks until the listener has its port, which the URI below needs.
    QMetaObject::invokeMethod(this, &CuttingProxy::listen, Qt::BlockingQueuedConnection);
    QUrl proxied = server;
    proxied.setPort(m_listener->serverPort());
    m_uri = proxied.toString();
}

CuttingProxy::~CuttingProxy()
{
    // The listener is deleted in its own thread, while that thread's event loop still runs; the
    // client sockets it accepted are its children and go with it.
    QMetaObject::invokeMethod(
        this, [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void CuttingProxy::cutAtNextCommit(Cut cut)
{
    // Cleared before the cut is armed: the other way round, a cut made in between would have its
    // flag wiped.
    m_cutMade = false;
    m_cut = cut;
}

void CuttingProxy::cut(QTcpSocket* client, QTcpSocket* server)
{
    m_cut = Cut::None;
    m_committing = nullptr;
    client->abort();
    server->abort();
    m_cutMade = true;
}

void CuttingProxy::listen()
{
    m_listener = new QTcpServer;
    connect(m_listener, &QTcpServer::newConnection, this, &CuttingProxy::connectClient);
    if (!m_listener->listen(QHostAddress::LocalHost))
        qFatal("the proxy cannot listen: %s", qPrintable(m_listener->errorString()));
}

void CuttingProxy::connectClient()
{
    while (QTcpSocket* client = m_listener->nextPendingConnection()) {
        auto* server = new QTcpSocket(client);
        server->connectToHost(m_serverHost, m_serverPort);
        if (!server->waitForConnected()) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QTcpSocket::readyRead, this,
                [this, client, server] { passToServer(client, server); });
        connect(server, &QTcpSocket::readyRead, this,
                [this, server, client] { passToClient(server, client); });
        connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would otherwise lie unread until the
        // client sent more.
        passToServer(client, server);
    }
}

void CuttingProxy::passToServer(QTcpSocket* client, QTcpSocket* server)
{
    const QByteArray bytes = client->readAll();
    if (m_silent)
        return;
    if (m_cut != Cut::None && !m_committing && holdsCommit(bytes)) {
        if (m_cut == Cut::BeforeCommit) {
            cut(client, server);
            return;
        }
        m_committing = client;
    }
    server->write(bytes);
}

void CuttingProxy::passToClient(QTcpSocket* server, QTcpSocket* client)
{
    const QByteArray bytes = server->readAll();
    if (client == m_committing) {
        // The answer just read is dropped, not written to the client.
        cut(client, server);
        return;
    }
    client->write(bytes);
}
