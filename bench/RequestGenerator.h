// Makes a request file of any size that looks like a purchasing manager's real log: part
// numbers in several makers' styles, Cyrillic and Latin names, customers and suppliers that
// repeat as they do in life, every status, a few long terms of several lines, and ten years of
// dates. The same count always gives the same file.
#pragma once

#include <QString>

// Creates the table in a new file and fills it in one transaction; throws std::runtime_error
// when the file exists or cannot be written.
void generateRequests(const QString& path, int count);
