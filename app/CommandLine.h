// The command line, read before the window or the request file is touched: --help and --version
// answer without a display, and a wrong option or argument stops the program before it starts.
#pragma once

class QCoreApplication;

// Prints the help or the version and ends the process when asked to, and likewise prints the
// error for an option it does not know. Returns whether the program is to start; false after
// it has printed why not (an argument: the program takes none).
bool acceptCommandLine(const QCoreApplication& application);
