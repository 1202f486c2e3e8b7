/*
 * Picks how a column is read by matching the beginning of its declared type.
 */
#include "store/values/FieldType.h"

namespace {

// A prefix is enough, so DATETIME matches DATE, while INT is too short for INTEGER and ends as
// text.
bool startsWithWord(QByteArrayView declaredType, QByteArrayView word)
{
    return declaredType.size() >= word.size() &&
           qstrnicmp(declaredType.data(), word.data(), word.size()) == 0;
}

} // namespace

FieldType fieldTypeOf(QByteArrayView declaredType)
{
    if (startsWithWord(declaredType, "INTEGER"))
        return FieldType::Integer;
    if (startsWithWord(declaredType, "FLOAT") || startsWithWord(declaredType, "REAL") ||
        startsWithWord(declaredType, "DOUBLE"))
        return FieldType::Float;
    if (startsWithWord(declaredType, "DATE"))
        return FieldType::Date;
    return FieldType::Text;
}
