// The characters customers write a part number with or without: "0 986 016 150",
// "0-986-016-150", "0.986.016.150" and "0986016150" are one part, and so are "W712/75" and
// "w71275". The part-number filter compares the filter text and the stored search key without
// them; the list statement drops the same four with replace(), and the search index with these.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PartNumberSeparators {

// A filter text without the separators.
QString removedFromText(QString text);
// Stored bytes without the separators, byte by byte as SQLite's replace() drops them, whether or
// not the bytes are UTF-8: no byte of a longer UTF-8 sequence is ASCII. Written over `kept`,
// whose memory then serves the next value too.
void removeFromBytes(QByteArrayView bytes, QByteArray& kept);

} // namespace PartNumberSeparators
