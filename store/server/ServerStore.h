// The request log on a PostgreSQL server shared by a team: the connection, which comes back by
// itself when the server does, the lists the filters and the titles ask for, the editor's choice
// lists, and the server's word of every change another desk commits (LISTEN), followed in batches
// (store/server/ServerChanges.h). Its writes are in store/server/ServerWrites.h.
#pragma once

#include "store/BackgroundWork.h"
#include "store/RequestStore.h"
#include "store/server/ServerChanges.h"
#include "store/server/ServerChoices.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerSearch.h"
#include "store/sort/ListSorter.h"
#include "store/sort/SortSource.h"

#include <QElapsedTimer>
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
    // second until it answers, and connectionRestored() tells. Throws StoreRefused when the
    // server refused the login, which refused() tells and which is tried again a minute later.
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
    // A NUL or half a UTF-16 pair has no place in a PostgreSQL text.
    bool holdsText(const QString& text) const override;

    QString backedUpFile() const override { return {}; }
    bool isReadingSearchIndex() const override { return m_search.isReading(); }
    bool isReadingInBackground() const override;

    // The connection, connected again first when it was lost and not yet known to be, within a
    // few seconds; once known lost, the retries run on a worker. Throws ServerError when the
    // server cannot be reached, or the store is not open; StoreRefused while it waits after a
    // refusal before it asks again.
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

    struct ConnectionAttempt {
        std::unique_ptr<ServerConnection> made;
        std::optional<ServerError> failure;
    };

    void throwWhileRefused() const;
    void connectNow();
    void establishConnection(std::unique_ptr<ServerConnection> made);
    void connectionFailed(const ServerError& error);
    void attemptEnded(ConnectionAttempt attempt);
    void statementFailed(const ServerError& error);
    void refuse(StoreRefusal refusal);
    void loseConnectionSoon();
    void listen();
    void readNotifications();
    void readNotificationsSoon();
    void followChanges(const ChangedRequests& changed);
    void readEverythingAgain();
    void tellChangedElsewhere();
    void tryToReconnect();
    void loseConnection();
    template <typename Read> static auto refusalsTold(Read read);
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
    // The last refusal met out of a write, and since when; the store asks again once its wait
    // is over. The cause last told, told again only once a connection is made anew.
    std::optional<StoreRefusal> m_refusal;
    QElapsedTimer m_refusedAt;
    std::optional<StoreRefusal> m_toldRefusal;
    // A table locked by another connection is listed again once the wait is over.
    QTimer m_listAgain;
    // Counts the connections made and the changes known of, for the sorter's ranks.
    qint64 m_connections = 0;
    qint64 m_changesSeen = 0;
    qint64 m_statementsSent = 0;
    bool m_opened = false;
    bool m_notificationsToRead = false;
    // Last, so that an attempt under way ends before the rest is gone.
    BackgroundWork m_reconnecting;
};
