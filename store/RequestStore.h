// The request store: the connection to "./db", its one transaction, the list query (list) that the
// grid shows, answered from the search index (search) when it can, and the auxiliary query
// (lookup) for writes and look-ups. It lists the requests by a filter and answers the editor's
// choice lists; the statements stay inside the store.
#pragma once

#include "store/Connection.h"
#include "store/ListSearch.h"
#include "store/Query.h"
#include "store/RequestFilter.h"
#include "store/Transaction.h"

#include <QStringList>

// The drop-down lists of the editor, each offering the texts already stored in its column.
enum class ChoiceList { Customers, Suppliers, Currencies };

class RequestStore
{
public:
    RequestStore();

    // Lists the requests the filter lets through, in the list query. Throws DbError; the list is
    // closed then.
    void listRequests(const RequestFilter& filter);
    // Every text of the list's column in the whole table, each once, in the database's order; a
    // NULL is no text and is left out. Throws DbError.
    QStringList choiceTexts(ChoiceList choices);

    Connection connection;
    Transaction transaction;
    ListSearch search;
    Query list;
    Query lookup;
};
