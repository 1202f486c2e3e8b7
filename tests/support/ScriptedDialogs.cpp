/*
 * Each box first writes its text to shown and then takes the next scripted answer of its kind, so
 * a test queues the answers before it acts and reads shown afterwards. A box whose list has run
 * out gets a fixed answer instead of waiting for a user.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// With true and false queued, three boxes get true, false and then the fallback.
template <typename Answer> Answer nextOr(QList<Answer>& answers, Answer fallback)
{
    return answers.isEmpty() ? fallback : answers.takeFirst();
}

} // namespace

void ScriptedDialogs::message(const QString& text)
{
    shown.append(text);
}

bool ScriptedDialogs::question(const QString& text)
{
    shown.append(u"question: "_s + text);
    return nextOr(questionAnswers, false);
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt)
{
    shown.append(u"input: "_s + title + u" / "_s + prompt);
    return nextOr(inputAnswers, std::optional<QString>());
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    shown.append(u"colour: "_s + initial.name());
    return nextOr(colorAnswers, std::optional<QColor>());
}

bool ScriptedDialogs::continueAfterError(const QString& text)
{
    shown.append(u"error: "_s + text);
    return nextOr(errorAnswers, true);
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& title, const QString& suggested,
                                                     const QString& filter)
{
    shown.append(u"save: "_s + title + u" / "_s + suggested + u" / "_s + filter);
    // Like Qt's file dialog, a window of its own is active while the user chooses; once it has
    // closed, no window is active until the program activates one.
    QDialog fileDialog;
    fileDialog.setWindowTitle(title);
    fileDialog.show();
    // The program's own window has to lose activation before the answer is given, or a test of
    // what happens after the dialog would prove nothing.
    if (!QTest::qWaitForWindowActive(&fileDialog))
        qFatal("the file dialog's window did not become active");
    return nextOr(fileNameAnswers, std::optional<QString>());
}

void ScriptedDialogs::showModal(QDialog& window)
{
    shown.append(u"window: "_s + window.windowTitle());
    window.show();
    // The script leaves the list before it runs, so a modal window it opens gets the next one.
    if (!modalScripts.isEmpty())
        modalScripts.takeFirst()(window);
    // A window the script has closed is left alone: reject() would overwrite the result of an
    // accepted one.
    if (window.isVisible())
        window.reject();
}
