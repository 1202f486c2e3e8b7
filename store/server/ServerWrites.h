// The writes of a request on a server, each in a transaction of its own: the same checks and the
// same outcomes as the file's (store/Requests.h, store/UndoWrite.h). The request a write changes
// is locked and compared with what was listed inside the write, so that another desk's change in
// between is never overwritten; a new request's key comes from the table's sequence and is never
// handed out again. A commit whose outcome the lost connection hid is checked once the server is
// back: a write that was committed counts as done, so the user's retry never stores it twice.
#pragma once

#include "store/ListedRequest.h"
#include "store/RequestColumns.h"
#include "store/Requests.h"
#include "store/WrittenRequest.h"

class ServerStore;

WriteFailure insertOnServer(ServerStore& store, const ColumnValues& columns,
                            WrittenRequest* written);
WriteFailure updateOnServer(ServerStore& store, const ColumnValues& columns,
                            const ListedRequest& listed, WrittenRequest* written);
WriteFailure deleteOnServer(ServerStore& store, const ListedRequest& listed,
                            WrittenRequest* written);
// Takes back a write while the request is still as the write left it.
WriteFailure undoOnServer(ServerStore& store, const WrittenRequest& written);

// Whether the listed request is stored as listed. Throws DbError.
StoredState storedStateOnServer(ServerStore& store, const ListedRequest& listed);
// The columns of the request as stored; empty when there is none. Throws DbError.
StoredValues storedValuesOnServer(ServerStore& store, qint64 key, const QStringList& columns);
