// The saves the record commands give their editor: each writes the values the user confirmed,
// keeps what it wrote in the session's undo history, lists the requests again and places the
// cursor where the user expects it, and tells the editor whether it may close.
#pragma once

#include "editor/RequestEditor.h"
#include "store/values/StoredValue.h"

class ListCursor;
class RequestStore;
class UndoHistory;
struct ListedRequest;

// Inserts a new request, a copy taking the copied request's stored values for the fields the user
// left untouched; the cursor goes to the new request.
SaveRequest saveOfNewRequest(RequestStore& store, ListCursor& cursor, UndoHistory& history,
                             const StoredValues& copied = {});
// Rewrites the fields the user changed of the listed request, as long as it is still stored as it
// was listed; the cursor stays on its row, or on the row before when the request left the list.
// Nothing changed, nothing is written.
SaveRequest saveOfEditedRequest(RequestStore& store, ListCursor& cursor, UndoHistory& history,
                                const ListedRequest& listed);
