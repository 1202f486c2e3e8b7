/*
 * Runs a handler and turns whatever it throws into a question to the user.
 */
#include "common/ErrorGuard.h"

#include "common/Dialogs.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <exception>

namespace {

void report(const QString& text)
{
    // _Exit ends the process without running destructors or atexit handlers.
    if (!Dialogs::current().continueAfterError(text))
        std::_Exit(EXIT_FAILURE);
}

} // namespace

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QCoreApplication::translate("ErrorGuard", "Unknown error"));
    }
}
