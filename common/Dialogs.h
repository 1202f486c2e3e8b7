// Every modal box of the program goes through this seam: the program asks Dialogs::current(),
// which shows Qt's boxes, and a test installs its own answers and reads every text shown.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QDialog;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain message: captioned with the application title, information icon, one OK button.
    virtual void message(const QString& text) = 0;
    // A question captioned "Information" with OK and Cancel; true only for OK.
    virtual bool question(const QString& text) = 0;
    // A text typed into an input box, or nothing when the box was cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt) = 0;
    // A colour chosen in the colour dialog, or nothing when it was cancelled.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // An error that escaped an event handler; true when the user goes on, false to end the
    // program.
    virtual bool continueAfterError(const QString& text) = 0;
    // The file the user chose to save to in a file dialog that starts on the suggested path, or
    // nothing when it was cancelled. The filter is the dialog's, e.g. "Files (*.csv)".
    virtual std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                                const QString& filter) = 0;
    // Shows a window modally and returns when it has closed.
    virtual void showModal(QDialog& window) = 0;

    static Dialogs& current();
    // Puts other dialogs in place (a test's); nullptr puts Qt's boxes back.
    static void install(Dialogs* dialogs);
};
