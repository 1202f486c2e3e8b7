/*
 * Sends widgets the key events a typing user causes, and reads the captions of actions.
 */
#include "tests/support/UserInput.h"

#include <QAction>
#include <QTest>

void typeText(QWidget* widget, const QString& text)
{
    // The letter travels as the event's text, since a char, as keyClick() takes, can't hold a
    // Cyrillic one.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

void retype(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Without this, an empty text would leave the old one standing, merely selected.
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
}

QStringList captions(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->text());
    return texts;
}
