// The one way every write of the program is made, on any kind of store: in a transaction of its
// own, once the request it changes, if any, is found still stored as it was listed; committed at
// once, or rolled back on any failure, so that what the user was told is not saved is never saved
// by a later commit. A failure is reported as a WriteFailure, never with the database's own text.
#pragma once

#include "store/ListedRequest.h"
#include "store/WriteFailure.h"
#include "store/WriteTransaction.h"
#include "store/WrittenRequest.h"

#include <functional>

class RequestStore;

// A write's own work inside its transaction: it fills in what it wrote and gives None, or gives
// why it refused to write (the transaction is then rolled back); it throws DbError when a
// statement fails.
using WriteWork = std::function<WriteFailure(WriteTransaction&, WrittenRequest&)>;

// Runs the work, unless `listed` is given and no longer stored as listed (ChangedElsewhere).
// `failure` is what a failed statement or commit reports. Fills in `written` when it commits and
// `written` is given.
WriteFailure writeChecked(RequestStore& store, WriteFailure failure, const ListedRequest* listed,
                          const WriteWork& work, WrittenRequest* written);
