// A request file opened only to read it, by its path, for a tool that copies it elsewhere: it is
// never created nor changed.
#pragma once

#include "store/file/SameFileReading.h"

#include <QString>

// Throws DbError with SQLite's message when the file cannot be opened. A statement run on it
// waits for a program that holds the file as the program's own connection does.
OwnedDatabase openReadOnly(const QString& path);
