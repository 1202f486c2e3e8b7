// The command line, read before the window or the request file is touched: --help and --version
// answer without a display, and a wrong option or argument stops the program before it starts.
#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

struct StartOptions {
    // The request file's path, or a PostgreSQL server's connection URI (--database); the file db
    // of the working directory by default.
    QString database;
};

// Prints the help or the version and ends the process when asked to, and likewise prints the
// error for an option it does not know. Returns what the program is to start with; none after
// it has printed why it is not to start (an argument: the program takes none).
std::optional<StartOptions> acceptCommandLine(const QCoreApplication& application);
