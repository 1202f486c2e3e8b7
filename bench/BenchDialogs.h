// The benchmark's answers to the program's modal boxes while it runs a command, so that no box
// waits for a person: the file dialog chooses the path it was given, a modal window is handed to
// the benchmark and closed at once, and anything the program says or asks is printed as a
// warning, since a measured command that speaks has not done its work.
#pragma once

#include "common/Dialogs.h"

#include <functional>

class BenchDialogs : public Dialogs
{
public:
    BenchDialogs() { Dialogs::install(this); }
    ~BenchDialogs() override { Dialogs::install(nullptr); }
    BenchDialogs(const BenchDialogs&) = delete;
    BenchDialogs& operator=(const BenchDialogs&) = delete;

    // What every file dialog chooses; nothing cancels it.
    std::optional<QString> chosenFileName;
    // Told of each modal window as it arrives, before it is closed.
    std::function<void(QDialog&)> modalArrived;

    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool continueAfterError(const QString& text) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString& filter) override;
    void showModal(QDialog& window) override;
};
