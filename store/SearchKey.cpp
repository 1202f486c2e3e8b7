/*
 * Gives a text's lower-case key, unit by unit so its length stays, and writes dates as ISO text.
 */
#include "SearchKey.h"

QString SearchKey(const QString& text)
{
    QString key = text;
    for (QChar& unit : key)
        unit = unit.toLower();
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
