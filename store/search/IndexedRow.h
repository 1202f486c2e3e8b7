// What the search index holds of a request: its four search keys and its status, each as the
// list statement's LIKE reads it. The file and the server both give their rows in this form.
#pragma once

#include <QByteArrayView>

#include <array>

// A stored value as LIKE and replace() read it: NULL, or the bytes of its text (a number as
// SQLite writes it out). A blob keeps its bytes but is told apart: LIKE may match no blob, while
// the part number's replace() reads one as a text.
struct LikeValue {
    enum class Kind { Null, Text, Blob };

    Kind kind = Kind::Null;
    // Valid while the row it was read from is.
    QByteArrayView bytes;

    static LikeValue text(QByteArrayView bytes) { return {Kind::Text, bytes}; }
    static LikeValue blob(QByteArrayView bytes) { return {Kind::Blob, bytes}; }
};

// The part number's, the name's, the customer's and the supplier's search keys, then the status:
// the order of the list statement's conditions.
using IndexedRow = std::array<LikeValue, 5>;
