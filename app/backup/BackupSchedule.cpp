/*
 * Works on file names and dates alone, without touching the disk. One spelling of the name serves
 * throughout: backupDue looks for it among the files, and backupDay accepts a name only if that
 * spelling gives it back. The pruning sorts the names so recognised and walks those past the daily
 * ones.
 */
#include "app/backup/BackupSchedule.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace BackupSchedule {

namespace {

// An ISO week with its own year, which need not be the year of every day in it.
int isoWeek(QDate day)
{
    int year = 0;
    const int week = day.weekNumber(&year);
    // Year and week in one number that grows with time, also across New Year: 2027-01-01 lies in
    // week 53 of 2026 and gives 202653, below the 202701 of the Monday after it.
    return year * 100 + week;
}

// The backups among the files, newest first.
QList<std::pair<QDate, QString>> backupsNewestFirst(const QString& requestFile,
                                                    const QStringList& fileNames)
{
    QList<std::pair<QDate, QString>> backups;
    for (const QString& name : fileNames)
        if (const std::optional<QDate> day = backupDay(requestFile, name))
            backups.append({*day, name});
    std::sort(backups.begin(), backups.end(),
              [](const auto& one, const auto& other) { return one.first > other.first; });
    return backups;
}

} // namespace

QString backupName(const QString& requestFile, QDate day)
{
    return requestFile + u'-' + day.toString(Qt::ISODate);
}

std::optional<QDate> backupDay(const QString& requestFile, const QString& fileName)
{
    const QString prefix = requestFile + u'-';
    if (!fileName.startsWith(prefix))
        return std::nullopt;
    const QDate day = QDate::fromString(fileName.mid(prefix.size()), u"yyyy-MM-dd"_s);
    // Only the name the program gives: no other spelling of the same day.
    if (!day.isValid() || backupName(requestFile, day) != fileName)
        return std::nullopt;
    return day;
}

std::optional<QString> backupDue(const QString& requestFile, const QStringList& fileNames,
                                 QDate today)
{
    const QString name = backupName(requestFile, today);
    if (fileNames.contains(name))
        return std::nullopt;
    return name;
}

QStringList backupsToDelete(const QString& requestFile, const QStringList& fileNames)
{
    const QList<std::pair<QDate, QString>> backups = backupsNewestFirst(requestFile, fileNames);
    QStringList deleted;
    // This also guards the at(DailyKept - 1) below, which needs at least seven entries.
    if (backups.size() <= DailyKept)
        return deleted;
    int lastWeekKept = isoWeek(backups.at(DailyKept - 1).first);
    int weeksKept = 0;
    for (qsizetype index = DailyKept; index < backups.size(); ++index) {
        const int week = isoWeek(backups.at(index).first);
        // The list runs newest first, so the first backup met in an earlier week is that week's
        // newest. With the seventh in 202620, older ones in 202620, 202619 and 202619 are deleted,
        // kept and deleted.
        if (week < lastWeekKept && weeksKept < WeeklyKept) {
            lastWeekKept = week;
            ++weeksKept;
        } else {
            deleted.append(backups.at(index).second);
        }
    }
    return deleted;
}

} // namespace BackupSchedule
