#include "store/values/SearchKey.h"

namespace {

// Qt leaves İ (U+0130) alone because its full lower case has two code units; its simple
// mapping, which the key follows, is a plain i.
QChar lowerUnit(QChar unit)
{
    return unit.unicode() == 0x0130 ? QChar(u'i') : unit.toLower();
}

} // namespace

QString SearchKey(const QString& text)
{
    QString key = text;
    for (QChar& unit : key)
        unit = lowerUnit(unit);
    return key;
}

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateZero()
{
    return QDate(1899, 12, 30);
}
