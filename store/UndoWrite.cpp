#include "store/UndoWrite.h"

#include "store/CheckedWrite.h"
#include "store/RequestStore.h"
#include "store/Schema.h"

namespace {

// Every column of the stored values, as a write takes them back; the key only when asked.
ColumnValues columnValues(const StoredValues& row, bool withKey)
{
    ColumnValues values;
    for (auto column = row.cbegin(); column != row.cend(); ++column) {
        if (withKey || column.key() != Schema::Number)
            values.append({column.key(), column.value()});
    }
    return values;
}

// The request goes back to the values it had before the write: none, for an added one.
void putBack(WriteTransaction& transaction, const WrittenRequest& written)
{
    if (written.before.isEmpty())
        transaction.remove(written.key);
    else if (written.after.isEmpty())
        transaction.insert(columnValues(written.before, true));
    else
        transaction.update(written.key, columnValues(written.before, false));
}

} // namespace

WriteFailure undoWrite(RequestStore& store, const WrittenRequest& written)
{
    const WriteFailure failure =
        written.before.isEmpty() ? WriteFailure::DeleteFailed : WriteFailure::SaveFailed;
    return writeChecked(
        store, failure, nullptr,
        [&written](WriteTransaction& transaction, WrittenRequest& done) {
            if (transaction.wholeRequest(written.key) != written.after)
                return WriteFailure::ChangedElsewhere;
            done = {written.key, written.after, written.before};
            putBack(transaction, written);
            return WriteFailure::None;
        },
        nullptr);
}
