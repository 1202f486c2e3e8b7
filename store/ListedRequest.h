// A request as the list holds it, and whether the table still holds it so. Another copy of the
// program may change or delete a listed request, or delete it and add another, which gets the
// same key (keys are reused); a command on a listed request compares the two before it acts.
#pragma once

#include <QStringList>
#include <QVariantList>

class Query;
class RequestStore;

// The values of one listed request, kept apart from the list so that they outlive it.
struct ListedRequest {
    qint64 key = 0;
    QStringList columns;
    QVariantList values; // empty when no request was listed
};

enum class StoredState { AsListed, Changed, Gone };

// The list's current request; none when the list is closed or empty.
ListedRequest currentListedRequest(const Query& list);

// Reads the request again by its key, through the auxiliary query. A request that was not
// listed counts as stored as listed, since there is nothing to compare. Throws DbError when the
// table cannot be read.
StoredState storedStateOf(RequestStore& store, const ListedRequest& listed);
