/*
 * Compares two stored values by storage class first, then by the one field that class uses, so
 * integer 1 and real 1.0 differ.
 */
#include "store/values/StoredValue.h"

#include <cstring>

bool operator==(const StoredValue& one, const StoredValue& other)
{
    if (one.storage != other.storage)
        return false;
    switch (one.storage) {
    case StoredValue::Storage::Null:
        return true;
    case StoredValue::Storage::Integer:
        return one.integer == other.integer;
    case StoredValue::Storage::Real:
        // A NaN equals one of the same bits here, which == would deny.
        return std::memcmp(&one.real, &other.real, sizeof one.real) == 0;
    case StoredValue::Storage::Text:
    case StoredValue::Storage::Blob:
        break;
    }
    return one.bytes == other.bytes;
}

bool operator!=(const StoredValue& one, const StoredValue& other)
{
    return !(one == other);
}
