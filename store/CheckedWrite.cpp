/*
 * Runs one write from beginning to commit and turns each outcome into a WriteFailure. The listed
 * values are compared inside the same transaction as the work.
 */
#include "store/CheckedWrite.h"

#include "store/RequestStore.h"

#include <exception>
#include <memory>

namespace {

bool isStoredAsListed(WriteTransaction& transaction, const ListedRequest& listed)
{
    // With no listed values there is nothing to compare, so the request passes without a query.
    if (listed.values.isEmpty())
        return true;
    return transaction.exactValues(listed.key, listed.columns) == listed.values;
}

} // namespace

WriteFailure writeChecked(RequestStore& store, WriteFailure failure, const ListedRequest* listed,
                          const WriteWork& work, WrittenRequest* written)
{
    std::unique_ptr<WriteTransaction> transaction;
    try {
        // Begun in a try of its own: when this is refused there is no transaction to roll back.
        transaction = store.beginWrite();
    } catch (const WriteRefused& refused) {
        return refused.failure;
    }
    WrittenRequest done;
    try {
        if (listed && !isStoredAsListed(*transaction, *listed)) {
            transaction->rollBack();
            return WriteFailure::ChangedElsewhere;
        }
        if (const WriteFailure refused = work(*transaction, done); refused != WriteFailure::None) {
            transaction->rollBack();
            return refused;
        }
        transaction->commit(done);
    } catch (const std::exception&) {
        transaction->rollBack();
        return transaction->failureOf(failure);
    }
    // Handed over only after the commit, so a failed write leaves the caller's object untouched.
    if (written)
        *written = std::move(done);
    return WriteFailure::None;
}
