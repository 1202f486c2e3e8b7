// Answers the program's modal boxes by script and records every text they showed, in order.
#pragma once

#include "common/Dialogs.h"

#include <QList>

#include <QStringList>
#include <functional>

class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    // Answers for the next boxes of each kind, taken first in first out. A question without an
    // answer gets Cancel, an input, a colour or a file name without one is cancelled, an escaped
    // error without one goes on. A file name is chosen in a window of its own that is active
    // meanwhile, as in Qt's file dialog.
    QList<bool> questionAnswers;
    QList<std::optional<QString>> inputAnswers;
    QList<std::optional<QColor>> colorAnswers;
    QList<bool> errorAnswers;
    QList<std::optional<QString>> fileNameAnswers;
    // What the user does in the next modal windows: each script gets the window shown
    // (not modally) and acts on it; a window its script leaves open is closed afterwards.
    QList<std::function<void(QDialog&)>> modalScripts;

    // Every text shown, in order: plain messages as they are, the others with a prefix
    // ("question: ", "input: ", "colour: ", "error: ", "save: ", "window: ").
    QStringList shown;

    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool continueAfterError(const QString& text) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString& filter) override;
    void showModal(QDialog& window) override;
};
