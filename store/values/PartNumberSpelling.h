// The ways customers write one part number: "0 986 016 150", "0-986-016-150", "0.986.016.150"
// and "0986016150" are one part, and so are "W712/75" and "w71275", and "ВК-12" written in
// Cyrillic letters and "BK12" in Latin ones. The part-number filter compares the filter text and
// the stored search key as they are respelt here: without the separators, and with each Cyrillic
// letter that looks like a Latin one read as that Latin letter. The file's list statement respells
// the stored key with a chain of replace(), the search index with setComparedBytes() and the
// server with translate(), all from the one table below.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <array>

namespace PartNumberSpelling {

// A character of a part number and the Latin letter compared in its place, or none (0) for a
// separator, which is dropped.
struct Respelling {
    char16_t from;
    char to;
};

// Applied one after the other, in this order, as the statement's nested replace() calls are.
// Small letters are enough: the stored key is the part number in small letters, and the filter
// text is put in small letters before it is respelt. (SQLite's parser would not take a chain of
// both cases.)
inline constexpr std::array<Respelling, 20> Respellings{{
    // Separators: blanks, hyphens and dashes, points, slashes and backslashes.
    {u' ', 0},
    {u'-', 0},
    {u'.', 0},
    {u'/', 0},
    {u'\t', 0},
    {u'\u00a0', 0},
    {u'\u2013', 0},
    {u'\\', 0},
    // Cyrillic letters that look like Latin ones.
    {u'а', 'a'},
    {u'в', 'b'},
    {u'е', 'e'},
    {u'к', 'k'},
    {u'м', 'm'},
    {u'н', 'h'},
    {u'о', 'o'},
    {u'р', 'p'},
    {u'с', 'c'},
    {u'т', 't'},
    {u'х', 'x'},
    {u'у', 'y'},
}};

// What the filter compares for one character of a filter text: nothing for a separator, the
// Latin letter for a look-alike, else the character itself. A backslash is a separator too,
// unless it escapes a wildcard, which the filter's pattern decides before asking here.
QString respelt(QChar character);

// Stored bytes as the statement's chain of replace() gives them back, byte for byte, whether or
// not the bytes are UTF-8. Written over `compared`, whose memory then serves the next value too.
void setComparedBytes(QByteArrayView bytes, QByteArray& compared);

} // namespace PartNumberSpelling
