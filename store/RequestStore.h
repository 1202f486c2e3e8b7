// The request store: the connection to "./db", its one transaction, the list query (list) that the
// grid shows, answered from the search index (search) when it can, and the auxiliary query
// (lookup) for writes and look-ups. It holds configured objects only; the main window and the
// write operations give them their statements.
#pragma once

#include "Connection.h"
#include "ListSearch.h"
#include "Query.h"
#include "Transaction.h"

class RequestStore
{
public:
    RequestStore();

    Connection connection;
    Transaction transaction;
    ListSearch search;
    Query list;
    Query lookup;
};
