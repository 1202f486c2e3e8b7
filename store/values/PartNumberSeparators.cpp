/*
 * Drops the four separators from a part number by one shared test, whether it comes as UTF-16 text
 * or as stored bytes.
 */
#include "store/values/PartNumberSeparators.h"

#include <algorithm>

namespace PartNumberSeparators {

namespace {

bool isSeparator(char32_t character)
{
    return character == U' ' || character == U'-' || character == U'.' || character == U'/';
}

} // namespace

QString removedFromText(QString text)
{
    text.removeIf([](QChar unit) { return isSeparator(unit.unicode()); });
    return text;
}

void removeFromBytes(QByteArrayView bytes, QByteArray& kept)
{
    // Room for the case where nothing is dropped; the second resize cuts the unused tail.
    kept.resize(bytes.size());
    const char* end = std::remove_copy_if(bytes.begin(), bytes.end(), kept.data(),
                                          [](char byte) { return isSeparator(uchar(byte)); });
    kept.resize(end - kept.constData());
}

} // namespace PartNumberSeparators
