// The rows of a list the server gave, kept as their keys alone: a row's values are read from the
// server a page of keys at a time when they are first asked for, and a few pages are kept. A
// million listed requests so cost 8 MB, and a screenful one round trip.
#pragma once

#include "store/ListedKeys.h"
#include "store/Rows.h"
#include "store/server/ServerConnection.h"

#include <QHash>

#include <deque>
#include <unordered_map>
#include <vector>

class ServerRows : public Rows
{
public:
    // The connection must outlive the rows. The key is the list's first column.
    ServerRows(ServerConnection& server, ListedKeys keys);

    int count() const override { return m_keys.count(); }
    // Throws RowReadError when the server cannot be asked; a request gone since it was listed
    // reads as NULLs. Once a page could not be read, no row is asked for again: the store lists
    // again after a lost connection or a refusal.
    FieldValue value(int row, int column) const override;
    // For painting: never throws; a row the server cannot give reads as NULLs until asked again.
    FieldValue valueWithoutWaiting(int row, int column) const override;
    bool takeRowsLeftUnread() const override;

private:
    struct Page {
        ServerResult result;
        QHash<qint64, int> resultRowOfKey;
    };

    const Page& pageOf(int row) const;
    Page readPage(int page) const;

    ServerConnection& m_server;
    ListedKeys m_keys;
    mutable std::unordered_map<int, Page> m_pages;
    mutable std::deque<int> m_pagesByAge;
    mutable bool m_rowsLeftUnread = false;
    mutable bool m_unreadable = false;
};
