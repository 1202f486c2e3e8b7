/*
 * Builds a binary sort key for each distinct text, so that ordering texts by the locale's rules
 * becomes a comparison of bytes. The work is split over two threads, each filling its own key
 * buffer, and the buffers are then joined into one. The first eight bytes of each key are also
 * kept as a number, which settles most comparisons without touching the keys; compareWhole decides
 * between equal ones.
 */
#include "store/sort/CollationKeys.h"

#include "store/sort/DistinctTexts.h"
#include "store/sort/TwoThreads.h"

#include <QLocale>
#include <QString>

#include <unicode/ucol.h>

#include <cstring>
#include <memory>

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// As QCollator opens it for the default locale: the locale's own rules, normalisation on, the
// locale's strength, numbers as digits and punctuation compared as any character.
Collator collatorOfTheLocale()
{
    // ICU names locales with an underscore, so en-GB becomes en_GB.
    const QByteArray name = QLocale().bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status)) {
        // Cleared because ICU calls do nothing when handed a status that already holds a failure.
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
    }
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    // With this off, 10 sorts before 9, as its first digit is smaller.
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

// The key's first eight bytes, most significant first, as a number that orders as they do.
quint64 leadingBytes(const char* key, size_t size)
{
    quint64 bytes = 0;
    // A short key is filled up with zeros: the bytes 2A 30 give 0x2A30000000000000. The cast to
    // unsigned keeps bytes from 0x80 up from spreading their sign over the rest.
    for (size_t at = 0; at < 8; ++at)
        bytes = bytes << 8 | (at < size ? quint8(key[at]) : 0);
    return bytes;
}

} // namespace

// Each thread keeps its keys apart; the second's are moved behind the first's at the end.
CollationKeys::CollationKeys(const DistinctTexts& texts)
    : m_keyStart(texts.count()), m_leadingBytes(texts.count())
{
    std::vector<char> secondKeys;
    // Starts at the end, so that without a second half the shift below touches nothing.
    size_t secondFrom = texts.count();
    inTwoHalves(texts.count(), [&](size_t from, size_t to) {
        // One collator for each half, as a collator is not shared between threads. Both are set up
        // alike, or keys from the two halves could not be compared.
        const Collator collator = collatorOfTheLocale();
        if (from > 0)
            secondFrom = from;
        std::vector<char>& keys = from == 0 ? m_keys : secondKeys;
        std::vector<uint8_t> made(64);
        for (size_t text = from; text < to; ++text) {
            const QString decoded = QString::fromUtf8(texts.text(quint32(text)));
            const auto characters = reinterpret_cast<const UChar*>(decoded.utf16());
            int size = ucol_getSortKey(collator.get(), characters, int(decoded.size()), made.data(),
                                       int(made.size()));
            // ICU returns the size the key needs even when the buffer is too small, so one repeat
            // with that size is enough. The larger buffer is kept for the texts that follow.
            if (size > int(made.size())) {
                made.resize(size_t(size));
                size = ucol_getSortKey(collator.get(), characters, int(decoded.size()), made.data(),
                                       int(made.size()));
            }
            m_keyStart[text] = keys.size();
            keys.insert(keys.end(), made.cbegin(), made.cbegin() + size);
            // The comparison by strcmp reads a key up to its zero byte.
            if (keys.empty() || keys.back() != 0)
                keys.push_back(0);
            m_leadingBytes[text] = leadingBytes(keys.data() + m_keyStart[text], size_t(size));
        }
    });
    // Must come before the append, while the size is still that of the first half: with 100 bytes
    // there, a second-half key at 0 moves to 100.
    for (size_t text = secondFrom; text < texts.count(); ++text)
        m_keyStart[text] += m_keys.size();
    m_keys.insert(m_keys.end(), secondKeys.cbegin(), secondKeys.cend());
}

int CollationKeys::compareWhole(quint32 left, quint32 right) const
{
    return std::strcmp(key(left), key(right));
}

const char* CollationKeys::key(quint32 text) const
{
    return m_keys.data() + m_keyStart[text];
}
