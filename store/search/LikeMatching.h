// What SQLite's LIKE compares, so that the list can be matched in memory with exactly the
// statement's result. LIKE reads both texts up to their first NUL, folds A to Z only, and
// decodes UTF-8 leniently: a stored text in well-formed UTF-8 can then be matched by a plain
// byte search, any other text only by SQLite's own matcher.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace LikeMatching {

// The bytes of a text that LIKE compares (up to the first NUL), A to Z folded to a to z. Written
// over `compared`, whose memory then serves the next text too.
void setComparedBytes(QByteArrayView text, QByteArray& compared);

// True when SQLite reads the bytes as the very characters they encode: well-formed UTF-8
// without NUL, overlong forms, surrogates, U+FFFE or U+FFFF.
bool isPlainUtf8(QByteArrayView bytes);

// The escape character of every LIKE the index decides: before a wildcard, or itself, it makes
// the next character match itself.
inline constexpr char Escape = '\\';

// For a pattern "%text%" whose text has no wildcard but escaped ones and is plain UTF-8: the text
// as LIKE compares it, which a matching value contains byte for byte. Nothing for any other
// pattern.
std::optional<QByteArray> containedText(const QByteArray& pattern);

// True for a pattern that every text matches: percent signs alone.
bool matchesEveryText(const QByteArray& pattern);

// Whether LIKE matches a blob at all: an SQLite built with LIKE_DOESNT_MATCH_BLOBS, as Debian
// builds it, matches none.
bool matchesBlobs();

// SQLite's LIKE with the escape character; both texts end at their first NUL.
bool likeMatches(const char* pattern, const char* text);

} // namespace LikeMatching
