// Another desk writing to the benchmark's log on a server, over a connection of its own: the
// changes whose following by the measured window the benchmark times.
#pragma once

#include "store/server/ServerConnection.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

class OutsideDesk
{
public:
    explicit OutsideDesk(const QString& log);

    // Adds requests by one INSERT … SELECT, their part numbers' search keys starting with the
    // marker (letters and digits alone); returns once it has committed.
    void insertRequests(int count, const QString& marker);
    // Deletes the requests whose part numbers' search keys start with the marker.
    void deleteRequests(const QString& marker);
    // The key of a request added with a marker of its own.
    qint64 addRequest(const QString& marker);
    // Gives the request another customer.
    void changeCustomer(qint64 key, const QString& customer);
    // How many distinct texts each of the editor's three columns holds, as the server counts.
    QList<int> distinctChoiceCounts();

private:
    ServerConnection m_connection;
};

// Updates of the log's requests at a steady rate, each changing one request's terms, sent from
// a thread of its own from construction to destruction.
class UpdateStream
{
public:
    UpdateStream(const QString& log, int perSecond);
    ~UpdateStream();
    UpdateStream(const UpdateStream&) = delete;
    UpdateStream& operator=(const UpdateStream&) = delete;

    int sent() const { return m_sent; }

private:
    std::atomic_bool m_stop = false;
    std::atomic_int m_sent = 0;
    std::unique_ptr<QThread> m_thread;
};
