// A value exactly as the request table holds it: its storage class and its bytes. Written back
// to the column it was read from, it is stored as the very same value, whatever it is: NULL, a
// blob, a text that is not UTF-8, a number the editor cannot show.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct StoredValue {
    enum class Storage { Null, Integer, Real, Text, Blob };

    Storage storage = Storage::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // of a text or a blob
};

// The same storage class and the same bytes; a real compares by its bits, so that 0.0 and -0.0
// differ as their stored bytes do.
bool operator==(const StoredValue& one, const StoredValue& other);
bool operator!=(const StoredValue& one, const StoredValue& other);

// Stored values by column name.
using StoredValues = QHash<QString, StoredValue>;
