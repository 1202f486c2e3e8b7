// The request log on a PostgreSQL server shared by a team: the connection, which comes back by
// itself when the server does, the lists the filters and the titles ask for, the editor's choice
// lists, and the server's word of every change another desk commits (LISTEN), followed in batches
// (store/server/ServerChanges.h). Its writes are in store/server/ServerWrites.h.
#pragma once

#include "store/RequestStore.h"
#include "store/server/ServerChanges.h"
#include "store/server/ServerChoices.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerSearch.h"
#include "store/sort/ListSorter.h"
#include "store/sort/SortSource.h"

#include <QSocketNotifier>
#include <QTimer>

#include <memory>

class ServerStore : public RequestStore, private SortSource
{
    Q_OBJECT

public:
    // Connects at open(), by a libpq connection URI.
    explicit ServerStore(QString connectionText, QObject* parent = nullptr);
    ~ServerStore() override;

    // Throws StoreUnreachable when the server cannot be reached; it is then tried again every
    // second until it answers, and connectionRestored() tells.
    void open() override;
    void close() override;
    // Between open() and close(), whether connected or trying to connect again.
    bool isOpen() const override { return m_opened; }
    void beginReading() override;
    void endReading() override {}

    ListedRequests list(const RequestFilter& filter, const ListOrder& order = {}) override;
    std::optional<ListedRequests> newestRequests(const RequestFilter& filter,
                                                 const ListOrder& order, int count) override;
    QStringList choiceTexts(ChoiceList list) override;

    std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) override;
    StoredValues storedValues(qint64 key, const QStringList& columns) override;
    std::unique_ptr<WriteTransaction> beginWrite() override;

    QString backedUpFile() const override { return {}; }
    bool isReadingSearchIndex() const override { return m_search.isReading(); }
    bool isReadingInBackground() const override;

    // The connection, connected again first when it was lost. Throws ServerError when the
    // server cannot be reached, or the store is not open.
    ServerConnection& connection();
    // The program committed the write: the search index, the choice lists and the ranks of a
    // sorted column follow it.
    void followWrite(const WrittenRequest& written);
    // The statements sent on the store's connection and for the batches of other desks' changes
    // since it was made.
    qint64 statementCount() const { return m_statementsSent + m_changes.batchCount(); }

private:
    State tableState() override;
    std::optional<ColumnRanks> columnRanks(const QString& column) override;

    void establishConnection();
    void listen();
    void readNotifications();
    void readNotificationsSoon();
    void followChanges(const ChangedRequests& changed);
    void readEverythingAgain();
    void tellChangedElsewhere();
    void tryToReconnect();
    void loseConnection();
    ServerResult listedKeys(const RequestFilter& filter, const QString& orderBy);
    ListedRequests listed(ListedKeys keys);

    QString m_connectionText;
    std::unique_ptr<ServerConnection> m_connection;
    ServerSearch m_search;
    ServerChoices m_choices;
    ServerChanges m_changes;
    ListSorter m_sorter;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_reconnection;
    // Counts the connections made and the changes known of, for the sorter's ranks.
    qint64 m_connections = 0;
    qint64 m_changesSeen = 0;
    qint64 m_statementsSent = 0;
    bool m_opened = false;
    bool m_notificationsToRead = false;
};
