// One write's transaction, as a kind of store gives it to the checked writes (store/Requests.h,
// store/UndoWrite.h): the few row operations they are made of. The checks, what a write tells of
// itself and how failures are reported are written once, over these.
#pragma once

#include "store/RequestColumns.h"
#include "store/WriteFailure.h"
#include "store/WrittenRequest.h"
#include "store/values/StoredValue.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

class WriteTransaction
{
public:
    // Rolls back what was neither committed nor rolled back.
    virtual ~WriteTransaction() = default;

    // The columns of the request as exactValue() gives them, the request locked against other
    // writers until the transaction ends; nothing when there is no such request. Throws DbError.
    virtual std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) = 0;
    // Every column of the request exactly as stored, locked as above; empty when there is none.
    // Throws DbError.
    virtual StoredValues wholeRequest(qint64 key) = 0;
    // Each throws DbError. An insert gives the new request's key: the one among the values, or
    // the one the table gave it.
    virtual qint64 insert(const ColumnValues& values) = 0;
    virtual void update(qint64 key, const ColumnValues& values) = 0;
    virtual void remove(qint64 key) = 0;
    // Commits; what is kept of the table in memory then follows the write. Throws DbError when
    // the commit fails and the write was not made.
    virtual void commit(const WrittenRequest& written) = 0;
    // Throws nothing.
    virtual void rollBack() = 0;
    // What a statement or commit that failed with `failure` means for the user: the failure
    // itself, or that the log could not be reached at all.
    virtual WriteFailure failureOf(WriteFailure failure) const = 0;
};
