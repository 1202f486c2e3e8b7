/*
 * Offers two ways to decide a LIKE: containedText turns a simple pattern into bytes to search for,
 * and likeMatches asks SQLite's own matcher. The byte search agrees with LIKE only when both sides
 * went through setComparedBytes and are plain UTF-8, which isPlainUtf8 tests one sequence at a
 * time.
 */
#include "store/search/LikeMatching.h"

#include <sqlite3.h>

#include <algorithm>

namespace LikeMatching {

namespace {

char foldedAscii(char byte)
{
    // The bytes of multi-byte letters lie outside A to Z and pass unchanged, as SQLite's LIKE
    // leaves them.
    return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
}

// The length of the well-formed sequence at the start of the bytes, 0 when there is none.
qsizetype plainSequenceLength(QByteArrayView bytes)
{
    const auto byteAt = [&bytes](qsizetype index) { return uchar(bytes[index]); };
    const uchar lead = byteAt(0);
    if (lead >= 0x01 && lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        // NUL, a lone continuation byte, or a lead that could only begin an overlong form (0xC0)
        // or a code point past the last one (0xF5).
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (qsizetype index = 1; index < length; ++index) {
        if ((byteAt(index) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byteAt(index) & 0x3F);
    }
    // The bytes E0 80 80 decode to 0, below the 0x800 that three bytes have to reach, and are
    // refused as overlong.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool nonCharacter = codePoint == 0xFFFE || codePoint == 0xFFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate || nonCharacter)
        return 0;
    // SQLite reads on over any further continuation bytes as part of the same character.
    if (bytes.size() > length && (byteAt(length) & 0xC0) == 0x80)
        return 0;
    return length;
}

} // namespace

void setComparedBytes(QByteArrayView text, QByteArray& compared)
{
    const qsizetype end = text.indexOf('\0');
    const QByteArrayView kept = text.first(end < 0 ? text.size() : end);
    compared.resize(kept.size());
    std::transform(kept.begin(), kept.end(), compared.data(), foldedAscii);
}

bool isPlainUtf8(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype length = plainSequenceLength(bytes);
        if (length == 0)
            return false;
        bytes = bytes.sliced(length);
    }
    return true;
}

std::optional<QByteArray> containedText(const QByteArray& pattern)
{
    if (!pattern.startsWith('%'))
        return std::nullopt;
    QByteArray text;
    bool ended = false;
    // "%5\%a%" gives "5%a": the escaped percent sign is text and the last one closes the pattern.
    // "%a%b%" gives nothing, because a character follows the closing percent sign.
    for (qsizetype at = 1; at < pattern.size(); ++at) {
        const char character = pattern[at];
        if (ended || character == '_')
            return std::nullopt;
        if (character == '%')
            ended = true;
        else if (character != Escape)
            text += character;
        else if (++at < pattern.size())
            text += pattern[at];
        else
            return std::nullopt;
    }
    if (!ended || !isPlainUtf8(text))
        return std::nullopt;
    QByteArray compared;
    setComparedBytes(text, compared);
    return compared;
}

bool matchesEveryText(const QByteArray& pattern)
{
    return !pattern.isEmpty() &&
           std::all_of(pattern.cbegin(), pattern.cend(), [](char byte) { return byte == '%'; });
}

bool matchesBlobs()
{
    // The answer is fixed when SQLite is built, so asking once is enough.
    static const bool matches = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") == 0;
    return matches;
}

bool likeMatches(const char* pattern, const char* text)
{
    // sqlite3_strlike returns 0 for a match.
    return sqlite3_strlike(pattern, text, uchar(Escape)) == 0;
}

} // namespace LikeMatching
