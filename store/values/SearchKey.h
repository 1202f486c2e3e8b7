// Search keys and the stored date text: the two text rules shared by writing requests and
// filtering the list.
#pragma once

#include <QDate>
#include <QString>

// The lower-case copy of a text kept beside Art, Name, Who and Gde. Each UTF-16 code unit is
// mapped on its own, so the key has as many code units as the text
// and the Cyrillic yo (U+0451) stays yo.
QString SearchKey(const QString& text);

// "yyyy-mm-dd": the only form in which the program writes a date.
QString DateText(const QDate& date);

// The date a missing or unreadable date reads as: 30 December 1899.
QDate dateZero();
