// A write's transaction on the request file: the program's one transaction made active for it,
// the statements of its row operations, and after the commit the choice lists told of what it
// wrote (the search index follows the file's own change hooks).
#pragma once

#include "store/WriteTransaction.h"

class FileChoices;
class Transaction;

class FileWriteTransaction : public WriteTransaction
{
public:
    // Throws WriteRefused when no transaction can begin.
    FileWriteTransaction(Transaction& transaction, FileChoices& choices);
    ~FileWriteTransaction() override;

    std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) override;
    StoredValues wholeRequest(qint64 key) override;
    qint64 insert(const ColumnValues& values) override;
    void update(qint64 key, const ColumnValues& values) override;
    void remove(qint64 key) override;
    void commit(const WrittenRequest& written) override;
    void rollBack() override;
    WriteFailure failureOf(WriteFailure failure) const override { return failure; }

private:
    Transaction& m_transaction;
    FileChoices& m_choices;
    // The connection's count of changed rows before the write: a write that changed other rows
    // as well drops the choice lists.
    qint64 m_changesBefore = 0;
    bool m_ended = false;
};
