/*
 * Swaps each NUL for one U+FFFD, so the length stays.
 */
#include "store/values/VisibleText.h"

QString visibleText(QString text)
{
    if (text.contains(QChar(u'\0')))
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    return text;
}
