// The request table of a log kept on a PostgreSQL server: the columns of the file's table T1
// with the server's types, a sequence that never hands out a key twice, trigram indexes for the
// filters, and a notification of every change, and of the table emptied, for the lists open on
// other desks.
#pragma once

#include <QStringList>

class ServerConnection;

namespace ServerSchema {

// Whether the database has the request table, in the schema its search path names first.
bool hasRequestTable(ServerConnection& server);
// Whether the request table holds a request.
bool hasRequests(ServerConnection& server);

// The table alone, with its key sequence; the copy of a file loads into it before the rest is
// made, which is faster than keeping indexes up to date row by row.
void createRequestTable(ServerConnection& server);
// The indexes of the filters and the change notification.
void createIndexesAndNotification(ServerConnection& server);
// Brings the indexes and the notification of a table made by an earlier version up to date: an
// index made on another expression than the filter's now is made again, the notification made
// anew. Returns the names of the indexes made again.
QStringList upgradeIndexesAndNotification(ServerConnection& server);

// Sets the key sequence past the greatest key stored, so a new request never takes the key of
// one copied or deleted.
void moveKeySequencePastStoredKeys(ServerConnection& server);

} // namespace ServerSchema
