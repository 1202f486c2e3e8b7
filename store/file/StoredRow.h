// Reads of one request by its key inside the transaction the caller has begun: every column
// exactly as the table stores it (what a write leaves behind, and what undoing it puts back),
// some of its columns so, or as a listed request is compared.
#pragma once

#include "store/values/StoredValue.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

class Connection;

// The request stored under the key; empty when there is none. Throws DbError when the table
// cannot be read.
StoredValues storedRow(const Connection& connection, qint64 key);
// The columns of the request exactly as stored; empty when there is none. Throws DbError.
StoredValues storedColumns(const Connection& connection, qint64 key, const QStringList& columns);
// The columns of the request as exactValue() gives them; nothing when there is none. Throws
// DbError.
std::optional<QVariantList> exactValuesInTransaction(const Connection& connection, qint64 key,
                                                     const QStringList& columns);
