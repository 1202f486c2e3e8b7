// The words for a write of the request store that failed: the store reports what failed, the
// program chooses what the user reads.
#pragma once

#include "store/Requests.h"

#include <QString>

// The message for a failure; empty for WriteFailure::None.
QString writeFailureMessage(WriteFailure failure);

// True when the write was done; otherwise shows the user its failure message and returns false.
bool writeSucceeded(WriteFailure failure);
