// The data module: the connection to "./db", its one transaction, the list query Q1 that the
// grid shows and the auxiliary query QEdit for writes and look-ups. It holds configured
// objects only; the main window and the write operations give them their statements.
#pragma once

#include "Connection.h"
#include "Query.h"
#include "Transaction.h"

class Notifier;

class Tdm1
{
public:
    Tdm1();

    Connection C1;
    Transaction T1;
    Query Q1;
    Query QEdit;
    // Set by the application; while it is null, a failed write shows nothing.
    Notifier* notifier = nullptr;
};
