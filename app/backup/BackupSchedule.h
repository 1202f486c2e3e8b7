// When the request file is backed up, and which backups are kept. A backup is named by the
// request file's name and the day it was made, db-YYYY-MM-DD for db, so that two request files
// in one folder keep backups of their own; one is made on the first start of a day that has none.
// After each,
// the 7 newest backups are kept and, of the older ones, the newest backup of each of the 4 most
// recent ISO weeks (Monday to Sunday) that hold one and come before the week of the oldest of
// those 7; the other backups are deleted. Files of any other name are neither counted nor
// deleted.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace BackupSchedule {

inline constexpr int DailyKept = 7;
inline constexpr int WeeklyKept = 4;

// Each takes the request file's name, without its folder.
QString backupName(const QString& requestFile, QDate day);
// The day of a backup's file name; nothing for a name of any other form.
std::optional<QDate> backupDay(const QString& requestFile, const QString& fileName);
// The name of the backup to make today, or nothing when today's is among the files already.
std::optional<QString> backupDue(const QString& requestFile, const QStringList& fileNames,
                                 QDate today);
// The backups among the files that are no longer kept.
QStringList backupsToDelete(const QString& requestFile, const QStringList& fileNames);

} // namespace BackupSchedule
