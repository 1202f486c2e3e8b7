/*
 * Carries a value between SQLite statements in the storage class it was found in. ofColumn()
 * copies it out of a row, bindTo() binds it back with the same class, and the comparison tells
 * classes apart, so the integer 1 differs from the real 1.0.
 */
#include "store/StoredValue.h"

#include <sqlite3.h>

#include <cstring>

StoredValue StoredValue::ofColumn(sqlite3_stmt* statement, int column)
{
    StoredValue value;
    // Asked before the value is read, since SQLite leaves the type undefined after a conversion.
    const int storage = sqlite3_column_type(statement, column);
    switch (storage) {
    case SQLITE_INTEGER:
        value.storage = Storage::Integer;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.storage = Storage::Real;
        value.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // Asking for the blob first keeps the bytes as they are, with no conversion of the text.
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        value.storage = storage == SQLITE_TEXT ? Storage::Text : Storage::Blob;
        // A deep copy: SQLite's pointer is good only until the statement steps on or is finalized.
        value.bytes = QByteArray(static_cast<const char*>(bytes), size);
        break;
    }
    default:
        break;
    }
    return value;
}

int StoredValue::bindTo(sqlite3_stmt* statement, int parameter) const
{
    switch (storage) {
    case Storage::Null:
        // Leaves the switch for the sqlite3_bind_null() at the end.
        break;
    case Storage::Integer:
        return sqlite3_bind_int64(statement, parameter, integer);
    case Storage::Real:
        return sqlite3_bind_double(statement, parameter, real);
    // An empty QByteArray still gives a pointer, which keeps an empty text or blob from being
    // bound as NULL.
    case Storage::Text:
        return sqlite3_bind_text(statement, parameter, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    case Storage::Blob:
        return sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(statement, parameter);
}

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
        // Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN equals a NaN of the same
        // bits.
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
