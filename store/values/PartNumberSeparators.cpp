#include "store/values/PartNumberSeparators.h"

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

QByteArray removedFromBytes(QByteArrayView bytes)
{
    QByteArray kept = bytes.toByteArray();
    kept.removeIf([](char byte) { return isSeparator(uchar(byte)); });
    return kept;
}

} // namespace PartNumberSeparators
