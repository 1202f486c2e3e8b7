// The request log on a PostgreSQL server: the connection, which comes back by itself when the
// server does, the lists the filters and the titles ask for, the editor's choice lists, and the
// server's word of every change another desk commits. The writes are in store/ServerWrites.h.
#pragma once

#include "store/ListOrder.h"
#include "store/ListedRequests.h"
#include "store/RequestFilter.h"
#include "store/server/ServerChoices.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerSearch.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class ServerStore : public QObject
{
    Q_OBJECT

public:
    // Connects at open(), by a libpq connection URI.
    explicit ServerStore(QString connectionText, QObject* parent = nullptr);
    ~ServerStore() override;

    // Throws ServerError when the server cannot be reached; it is then tried again every second
    // until it answers, and connectionRestored() tells.
    void open();
    void close();
    // Between open() and close(), whether connected or trying to connect again.
    bool isOpen() const { return m_opened; }
    // The connection, connected again first when it was lost. Throws ServerError when the
    // server cannot be reached, or the store is not open.
    ServerConnection& connection();

    // The requests the filter lets through, in the order: by key, or by the column with NULLs
    // first going up and last going down and equal values by key. Throws DbError.
    ListedRequests list(const RequestFilter& filter, const ListOrder& order);
    // While the search keys are being read, the newest requests the filter lets through, at most
    // `count`, in key order, for a list in key order; nothing otherwise. Throws DbError.
    std::optional<ListedRequests> newestRequests(const RequestFilter& filter,
                                                 const ListOrder& order, int count);
    // The editor's list: every text of its column, each once, in the order of their bytes; NULL
    // left out. From memory when the lists are held, else read while they are read anew.
    QStringList choiceTexts(ChoiceList list);
    // The program committed the write: the search index and the choice lists follow it.
    void followWrite(const WrittenRequest& written);
    // The search keys held in memory, which answer the filters once read.
    ServerSearch& search() { return m_search; }
    ServerChoices& choices() { return m_choices; }

Q_SIGNALS:
    // A request was added, changed or deleted by another desk, or the connection came back after
    // a loss and anything may have changed: the lists are to be read again.
    void requestsChanged();
    // The connection was found lost while the program waited; it is tried again every second.
    void connectionLost();
    // The server answers again after a loss, or after it could not be reached at open().
    void connectionRestored();

private:
    void establishConnection();
    void listen();
    void readNotifications();
    void readNotificationsSoon();
    void tryToReconnect();
    void loseConnection();
    QString sortCollation();
    ServerResult listedKeys(const RequestFilter& filter, const QString& orderBy);
    ListedRequests listed(ListedKeys keys);

    QString m_connectionText;
    std::unique_ptr<ServerConnection> m_connection;
    ServerSearch m_search;
    ServerChoices m_choices;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_reconnection;
    QString m_collation;
    bool m_opened = false;
    bool m_notificationsToRead = false;
};
