// The server's search keys and statuses held in memory, in the file's search index
// (store/search/SearchIndex.h), which then answers the filters in a few milliseconds: read on a
// worker thread over a connection of its own once the store is open, kept up to date request by
// request from the program's own writes and the batches of other desks' changes, read whole
// again in the background after a batch too large to follow row by row, and dropped when the
// connection is lost, since the changes meanwhile are unknown, to be read again. Until it is
// ready, the server's own statements list the requests.
#pragma once

#include "store/BackgroundWork.h"
#include "store/ListedKeys.h"
#include "store/RequestFilter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ChangedRequests;
class SearchIndex;
class ServerConnection;

class ServerSearch : public QObject
{
    Q_OBJECT

public:
    // `connection` gives the store's connection, made again when it was lost, for the changes.
    ServerSearch(QString connectionText, std::function<ServerConnection&()> connection,
                 QObject* parent = nullptr);

    // Past this many requests a batch of changes has the whole index read again, which costs
    // less than putting each in its place.
    static constexpr qsizetype ReadAgainPast = 5000;

    // Starts reading the index unless it is ready or being read.
    void read();
    // Starts reading the index anew, the one held answering the filters and following the
    // changes until the new one takes its place.
    void readAgain();
    // Forgets the index, and a reading under way.
    void drop();
    bool isReady() const { return m_index != nullptr; }
    bool isReading() const { return m_reading.isRunning(); }

    // The keys the server would list for the filter in key order, or nothing when the index
    // cannot say.
    std::optional<ListedKeys> listedKeys(const RequestFilter& filter) const;
    // The request was added, changed or deleted: its search keys are read again from the server.
    // A failure drops the index. Throws nothing.
    void requestChanged(qint64 key);
    // Other desks changed these requests: true when the index holds them as they now are, or
    // there is none; false when they are too many and it is read again instead, renewed()
    // telling when it is.
    bool follow(const ChangedRequests& changed);

    // The key, then the searched columns in the index's order, as texts, quoted for a statement.
    static QString searchedColumns();

Q_SIGNALS:
    void ready();
    // A reading ended without an index: the statements go on listing the requests.
    void notRead();
    // A reading started by readAgain() ended, with an index or without.
    void renewed();

private:
    void startReading();
    void indexRead(std::shared_ptr<SearchIndex> index);
    void followChangedWhileRead();
    void putInIndex(const ChangedRequests& changed);

    QString m_connectionText;
    std::function<ServerConnection&()> m_connection;
    std::shared_ptr<SearchIndex> m_index;
    bool m_renewing = false;
    // Changed while the index was read: read again once it is.
    QList<qint64> m_changedWhileReading;
    // Last, so that a reading under way is cancelled before the rest is gone.
    BackgroundWork m_reading;
};
