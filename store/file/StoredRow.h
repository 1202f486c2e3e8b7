// Every column of one request exactly as the table stores it, the key and any column the program
// does not show included: what a write leaves behind, and what undoing it puts back.
#pragma once

#include "store/StoredValue.h"

class Connection;

// The request stored under the key, read in the transaction the caller has begun; empty when
// there is none. Throws DbError when the table cannot be read.
StoredValues storedRow(const Connection& connection, qint64 key);
