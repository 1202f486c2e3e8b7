// What one write did to the request table: the request's key and its stored values just before
// and just after the write, both read inside the write's own transaction. An insert has no values
// before, a delete none after.
#pragma once

#include "store/values/StoredValue.h"

struct WrittenRequest {
    qint64 key = 0;
    StoredValues before;
    StoredValues after;

    // An update that left every value as it was, or a write that found no request to change.
    bool changedNothing() const { return before == after; }
};
