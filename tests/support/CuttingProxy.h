// Stands between the program and the test server on a loopback port of its own, passing every
// byte both ways, and cuts the connection once when told: at the next COMMIT a client sends,
// either before the server has it, or once the server has done it and before its answer reaches
// the client, so that the client cannot know whether the commit was done. It runs in a thread of
// its own, since the client waits for the server's answer on the test's thread. It can also fall
// silent, passing nothing on.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;
class QTcpSocket;

class CuttingProxy : public QObject
{
    Q_OBJECT

public:
    enum class Cut { None, BeforeCommit, AfterCommit };

    explicit CuttingProxy(const QString& serverUri);
    ~CuttingProxy() override;

    // The server's URI with the proxy's port in place of the server's.
    QString uri() const { return m_uri; }
    void cutAtNextCommit(Cut cut);
    // From now on the server hears nothing more from any client: every connection stays open
    // and no answer comes, as from a server that hung.
    void fallSilent() { m_silent = true; }
    // Whether the cut asked for was made.
    bool hasCut() const { return m_cutMade; }

private:
    void listen();
    void connectClient();
    void passToServer(QTcpSocket* client, QTcpSocket* server);
    void passToClient(QTcpSocket* server, QTcpSocket* client);

    QString m_serverHost;
    quint16 m_serverPort = 0;
    QString m_uri;
    void cut(QTcpSocket* client, QTcpSocket* server);

    std::atomic<Cut> m_cut = Cut::None;
    std::atomic<bool> m_cutMade = false;
    std::atomic<bool> m_silent = false;
    // The client whose COMMIT the server has, and whose answer is not to reach it.
    QTcpSocket* m_committing = nullptr;
    QTcpServer* m_listener = nullptr;
    QThread m_thread;
};
