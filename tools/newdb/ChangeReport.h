// The list of the values a copy of a request file changed on their way to the server, kept in a
// file of the user's choice (tarvelo-new-db --accept-changes REPORT).
#pragma once

#include <QString>
#include <QStringList>

// Writes the report whole, in UTF-8: a line naming the copied file, then one line a change.
// Throws std::runtime_error, naming the report and why, when it cannot be written whole; a report
// that was there before is then left as it was.
void writeChangeReport(const QString& reportPath, const QString& copiedFile,
                       const QStringList& changes);
