// A request as the list holds it, and whether the table still holds it so. Another copy of the
// program may change or delete a listed request, or delete it and add another, which gets the
// same key (keys are reused); a command on a listed request compares the two before it acts, and
// a write compares them again inside its own transaction.
#pragma once

#include <QStringList>
#include <QVariantList>

class ListedRequests;
class RequestStore;

// The values of one listed request, kept apart from the list so that they outlive it.
struct ListedRequest {
    qint64 key = 0;
    QStringList columns;
    QVariantList values; // empty when no request was listed
};

enum class StoredState { AsListed, Changed, Gone };

struct FieldValue;
// A value exactly as read, so that any change of a stored value, its NULL included, shows.
QVariant exactValue(const FieldValue& value);

// The listed request at a row of the list; none for a row that is not listed. Throws
// RowReadError when the row cannot be read.
ListedRequest listedRequest(const ListedRequests& list, int row);

// Reads the request again by its key, in a read of its own. A request that was not listed counts
// as stored as listed, since there is nothing to compare. Throws DbError when the table cannot be
// read.
StoredState storedStateOf(RequestStore& store, const ListedRequest& listed);
