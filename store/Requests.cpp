/*
 * Each write hands writeChecked() a lambda with its own statement and the reads around it, the
 * failure to report, and the listed request to check against, or null for none. The lambdas
 * capture locals by reference, so they must run before writeChecked() returns. The values read
 * into `before` and `after` are what undoWrite() later works from.
 */
#include "store/Requests.h"

#include "store/CheckedWrite.h"
#include "store/RequestColumns.h"
#include "store/RequestStore.h"

WriteFailure insertRequest(RequestStore& store, const RequestValues& values,
                           const StoredValues& copied, WrittenRequest* written)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    const ColumnValues columns = insertedColumns(values, copied);
    return writeChecked(
        store, WriteFailure::SaveFailed, nullptr,
        [&columns](WriteTransaction& transaction, WrittenRequest& done) {
            // The key comes out of the insert, so the row can only be read back afterwards.
            // `before` stays empty, by which undoWrite() knows to remove the request.
            done.key = transaction.insert(columns);
            done.after = transaction.wholeRequest(done.key);
            return WriteFailure::None;
        },
        written);
}

WriteFailure updateRequest(RequestStore& store, const RequestValues& values,
                           const ListedRequest& listed, WrittenRequest* written)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    const ColumnValues columns = changedColumns(values);
    // With nothing to store no transaction begins: the request is not checked against the listed
    // one and `written` is not filled in.
    if (columns.isEmpty())
        return WriteFailure::None;
    return writeChecked(
        store, WriteFailure::SaveFailed, &listed,
        [&columns, &listed](WriteTransaction& transaction, WrittenRequest& done) {
            done.key = listed.key;
            // Must be read before the update, which overwrites the values an undo puts back.
            done.before = transaction.wholeRequest(done.key);
            transaction.update(done.key, columns);
            done.after = transaction.wholeRequest(done.key);
            return WriteFailure::None;
        },
        written);
}

WriteFailure deleteRequest(RequestStore& store, const ListedRequest& listed,
                           WrittenRequest* written)
{
    return writeChecked(
        store, WriteFailure::DeleteFailed, &listed,
        [&listed](WriteTransaction& transaction, WrittenRequest& done) {
            done.key = listed.key;
            // The last chance to read the row; `after` stays empty, so an undo inserts it again
            // under its key.
            done.before = transaction.wholeRequest(done.key);
            transaction.remove(done.key);
            return WriteFailure::None;
        },
        written);
}

QStringList copiedColumns()
{
    QStringList columns;
    for (const FieldColumns& field : fieldColumns()) {
        if (field.field == RequestField::Status)
            continue;
        columns.append(field.column);
        // A text and its search key are copied together, so that the two still match in the copy.
        if (!field.keyColumn.isEmpty())
            columns.append(field.keyColumn);
    }
    return columns;
}

StoredValues readStoredValues(RequestStore& store, qint64 key, const QStringList& columns)
{
    return store.storedValues(key, columns);
}

std::optional<RequestField> unstorableField(const RequestStore& store, const RequestValues& values)
{
    // The order decides which field is reported when several cannot be stored.
    const std::pair<RequestField, const QString&> texts[]{
        {RequestField::PartNumber, values.partNumber},
        {RequestField::Name, values.name},
        {RequestField::Customer, values.customer},
        {RequestField::Supplier, values.supplier},
        {RequestField::Currency, values.currency},
        {RequestField::DeliveryTerms, values.deliveryTerms}};
    for (const auto& [field, text] : texts) {
        if (!values.untouched.contains(field) && !store.holdsText(text))
            return field;
    }
    return std::nullopt;
}
