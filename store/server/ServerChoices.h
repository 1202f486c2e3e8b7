// The editor's choice lists of the log on a server: each list's texts with how many requests hold
// each, and each request's three values by its key, read by one COPY on a connection of their
// own, then following the program's own writes and the batches of other desks' changes
// (store/server/ChangedRequests.h) as they are read. A lost connection drops them, to be read
// again when next asked for.
#pragma once

#include "store/choices/ChoiceCache.h"

#include <QString>

class ChangedRequests;

class ServerChoices : public ChoiceCache
{
    Q_OBJECT

public:
    explicit ServerChoices(QString connectionText, QObject* parent = nullptr);

    // The program committed the write.
    void follow(const WrittenRequest& written) { followWrite(written); }
    // Other desks changed these requests: their values leave the lists and the new ones join.
    void follow(const ChangedRequests& changed);
    using ChoiceCache::drop;
    // Starts reading the lists on a worker thread, unless they are held or being read.
    void readInBackground();

Q_SIGNALS:
    // The lists just read may have missed the changes of these requests: they are to be read
    // again and followed.
    void changedWhileRead(const QList<qint64>& keys);

protected:
    // The server tells of every change, and the lists follow it.
    bool heldListsAreCurrent() override { return true; }
    bool readAgain(const QList<qint64>& keys) override;

private:
    QString m_connectionText;
};
