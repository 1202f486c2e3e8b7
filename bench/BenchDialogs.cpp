/*
 * Answers each box from code without opening it, so a timed command runs straight through:
 * questions and prompts are declined, and an escaped error lets the run go on.
 */
#include "bench/BenchDialogs.h"

#include <QDebug>
#include <QDialog>

void BenchDialogs::message(const QString& text)
{
    qWarning().noquote() << "the program said:" << text;
}

// Cancel: a measured command goes on only where it needs no answer.
bool BenchDialogs::question(const QString& text)
{
    qWarning().noquote() << "the program asked:" << text;
    return false;
}

std::optional<QString> BenchDialogs::input(const QString& title, const QString& prompt)
{
    qWarning().noquote() << "the program asked for a text:" << title << prompt;
    return std::nullopt;
}

std::optional<QColor> BenchDialogs::chooseColor(const QColor&)
{
    qWarning() << "the program asked for a colour";
    return std::nullopt;
}

bool BenchDialogs::continueAfterError(const QString& text)
{
    qWarning().noquote() << "an error escaped:" << text;
    return true;
}

std::optional<QString> BenchDialogs::saveFileName(const QString&, const QString&, const QString&)
{
    // The path stays set after use, so every run of a repeated export gets the same file.
    return chosenFileName;
}

void BenchDialogs::showModal(QDialog& window)
{
    // Calling an empty std::function would throw, and exports set no callback.
    if (modalArrived)
        modalArrived(window);
    // Rejected only after the callback, which reads the window as the command filled it;
    // EditorArrival stops its clock and counts the choices there.
    window.reject();
}
