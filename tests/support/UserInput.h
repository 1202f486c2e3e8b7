// What a user types and reads in a window: text typed key by key, the captions of menu items.
#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QWidget;

// Types text into a widget one character at a time, Cyrillic included.
void typeText(QWidget* widget, const QString& text);
// Replaces a field's text as the user does: everything selected, then typed key by key.
void retype(QWidget* field, const QString& text);

QStringList captions(const QList<QAction*>& actions);
