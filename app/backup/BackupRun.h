// One start's backup of the request file into backups/ beside it, when the schedule says one is
// due (app/BackupSchedule.h). It runs on a worker thread. The copy is written under a temporary
// name and renamed when whole, so that a copy broken off never passes for a backup; then the
// backups the schedule no longer keeps are deleted.
#pragma once

#include <QDate>
#include <QString>

#include <atomic>
#include <optional>

// Backs up the request file into the backup folder beside it; returns the system's or SQLite's
// words for a backup that was due and could not be made. A missing or empty file (the program
// leaves an empty one where it found none) holds nothing to back up. Stops, leaving no partial
// file, once `cancelled` is set.
std::optional<QString> backUpRequestFile(const QString& requestFile, QDate today,
                                         const std::atomic_bool& cancelled);
