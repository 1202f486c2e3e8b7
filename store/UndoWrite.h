// Takes back one write of the program: deletes the request it added, writes back the values an
// update replaced, and adds again, under its key, the request it deleted. It does so only while
// the table still holds, byte for byte, what the write left there: a request that another copy
// of the program has changed, deleted or added since is left alone.
#pragma once

#include "store/Requests.h"
#include "store/WrittenRequest.h"

class RequestStore;

// Checks and writes in one transaction and commits it; on a failure nothing is written.
// ChangedElsewhere when the table no longer holds what the write left; DeleteFailed when an added
// request could not be deleted, SaveFailed when values could not be written back, NoTransaction
// when no transaction could begin.
WriteFailure undoWrite(RequestStore& store, const WrittenRequest& written);
