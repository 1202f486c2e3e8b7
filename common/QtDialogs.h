// The boxes a user sees: Qt's message, input, colour and file dialogs over the active window,
// which is active again once they have closed.
#pragma once

#include "common/Dialogs.h"

class QtDialogs : public Dialogs
{
public:
    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool continueAfterError(const QString& text) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString& filter) override;
    void showModal(QDialog& window) override;
};
