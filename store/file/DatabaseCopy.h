// Copies a request file with SQLite's online backup API, a few pages at a time: another program
// writing the file waits for one step at most, never for the whole copy.
#pragma once

#include <QString>

#include <atomic>

struct DatabaseCopy {
    enum class Outcome { Copied, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    // SQLite's own words for a failure.
    QString reason;
};

// Copies the database `source` into `destination`, a new or empty file, through a read-only
// connection that leaves the source as it was, and writes the copy out to the disk. Fails when the
// source stays held by another program beyond the busy timeout, keeps being changed while it is
// copied, or the destination cannot be written; stops between two steps once `cancelled` is set.
DatabaseCopy copyDatabase(const QString& source, const QString& destination,
                          const std::atomic_bool& cancelled);
