// The word of other desks' changes, by key, turned into batches: the keys told are gathered for
// a moment from the first one, then the requests are read in one statement on a worker thread
// over a connection of its own, and the batch handed on whole, so that a statement changing a
// hundred thousand requests costs a desk a few statements and no wait. Keys told while a batch is
// read make the next one.
#pragma once

#include "store/BackgroundWork.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ChangedRequests;
class ServerConnection;

class ServerChanges : public QObject
{
    Q_OBJECT

public:
    // How long the keys are gathered from the first one told.
    static constexpr int GatherForMs = 100;

    // `follow` is given each batch read; `lost` is called when one could not be read, so that
    // what the desk holds of the requests is no longer known.
    ServerChanges(QString connectionText, std::function<void(const ChangedRequests&)> follow,
                  std::function<void()> lost, QObject* parent = nullptr);
    ~ServerChanges() override;

    // Another desk changed these requests.
    void add(const QList<qint64>& keys);
    // The program itself changed the request and followed it: a batch being read may hold it as
    // it was before, and is followed by another that reads it again.
    void changedHere(qint64 key);
    // Forgets the keys told and the batch being read: what the desk holds is read anew.
    void drop();

    // How many batches were read, each by one statement: a look at what the desk sends.
    qint64 batchCount() const { return m_batches; }

private:
    void gather();
    void readBatch();
    void batchRead(std::shared_ptr<ChangedRequests> changed);

    QString m_connectionText;
    std::function<void(const ChangedRequests&)> m_follow;
    std::function<void()> m_lost;
    QList<qint64> m_keys;
    // Since the first of the keys gathered was told.
    QElapsedTimer m_sinceFirstKey;
    QTimer m_gathering;
    // The worker's connection, made on the worker when first needed; one batch uses it at a time.
    std::shared_ptr<std::unique_ptr<ServerConnection>> m_reader;
    // The keys of the batch being read, in order.
    QList<qint64> m_beingRead;
    qint64 m_batches = 0;
    // Last, so that a batch being read is cancelled before the rest is gone.
    BackgroundWork m_reading;
};
