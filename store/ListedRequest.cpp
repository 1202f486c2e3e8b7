/*
 * Copies one row out of the list as exact QVariants, and later compares that copy with a fresh
 * read of the same key and columns to tell an unchanged request from a changed or deleted one.
 */
#include "store/ListedRequest.h"

#include "store/ListedRequests.h"
#include "store/RequestStore.h"
#include "store/Schema.h"

using namespace Qt::Literals::StringLiterals;

QVariant exactValue(const FieldValue& value)
{
    // An invalid QVariant stands for NULL, so a NULL never compares equal to 0 or to an empty
    // text.
    if (value.isNull)
        return {};
    switch (value.type) {
    case FieldType::Integer:
        return value.integer;
    case FieldType::Float:
        return value.real;
    case FieldType::Date:
        return value.date;
    case FieldType::Text:
        break;
    }
    return value.text.toByteArray();
}

ListedRequest listedRequest(const ListedRequests& list, int row)
{
    ListedRequest listed;
    // The empty values returned here are what storedStateOf() takes as nothing listed.
    if (row < 0 || row >= list.count() || list.column(Schema::Number) < 0)
        return listed;
    listed.key = list.key(row);
    listed.columns = list.columns();
    for (int column = 0; column < listed.columns.size(); ++column)
        listed.values.append(exactValue(list.value(row, column)));
    return listed;
}

StoredState storedStateOf(RequestStore& store, const ListedRequest& listed)
{
    if (listed.values.isEmpty())
        return StoredState::AsListed;
    const std::optional<QVariantList> stored = store.exactValues(listed.key, listed.columns);
    if (!stored)
        return StoredState::Gone;
    return *stored == listed.values ? StoredState::AsListed : StoredState::Changed;
}
