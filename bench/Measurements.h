// What the benchmark measures: the list of the real main window against SQLite alone for each
// filter case, its commands against the statements or the sqlite3 tool that do the same work,
// start-up against a bare window, and memory against an empty list.
#pragma once

#include <QList>
#include <QString>

struct Figure {
    int rows = 0;
    QString measure;
    double program = 0; // milliseconds, or bytes per listed row for memory
    double floor = 0;   // the same for SQLite alone, the bare window or the budget
    QString unit;
    QString target;

    double ratio() const { return floor > 0 ? program / floor : 0; }
};

// Every figure for one request file; `empty` holds a file with no requests.
QList<Figure> measureSize(const QString& directory, const QString& empty, int rows, int runs);

// The same program on a PostgreSQL server holding the same requests (`log`, `emptyLog` a server
// database with none), against the same SQLite floors where the file has one.
QList<Figure> measureServerSize(const QString& directory, const QString& log,
                                const QString& emptyLog, int rows, int runs);

// The child processes that start-up and memory are measured in.
int runChild(int argc, char* argv[]);
