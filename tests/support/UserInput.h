// What a user types and reads in a window: text typed key by key, the captions of menu items.
#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QWidget;

// Types text into a widget one character at a time, Cyrillic included.
void typeText(QWidget* widget, const QString& text);

QStringList captions(const QList<QAction*>& actions);
