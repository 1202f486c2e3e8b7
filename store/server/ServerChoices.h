// The editor's choice lists of the log on a server: each list's texts with how many requests hold
// each, read by three GROUP BYs on a connection of their own, then following the program's own
// writes. Another desk's change, or a lost connection, drops them, to be read again when next
// asked for, as the file's are.
#pragma once

#include "store/choices/ChoiceCache.h"

#include <QString>

class ServerChoices : public ChoiceCache
{
    Q_OBJECT

public:
    explicit ServerChoices(QString connectionText, QObject* parent = nullptr);

    // The program committed the write.
    void follow(const WrittenRequest& written) { followWrite(written); }
    using ChoiceCache::drop;
    // Starts reading the lists on a worker thread, unless they are held or being read.
    void readInBackground();

protected:
    // The server tells of every change that would make them otherwise, and they are dropped.
    bool heldListsAreCurrent() override { return true; }

private:
    QString m_connectionText;
};
