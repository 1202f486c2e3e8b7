#include "app/BackupSchedule.h"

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
    return year * 100 + week;
}

// The backups among the files, newest first.
QList<std::pair<QDate, QString>> backupsNewestFirst(const QStringList& fileNames)
{
    QList<std::pair<QDate, QString>> backups;
    for (const QString& name : fileNames)
        if (const std::optional<QDate> day = backupDay(name))
            backups.append({*day, name});
    std::sort(backups.begin(), backups.end(),
              [](const auto& one, const auto& other) { return one.first > other.first; });
    return backups;
}

} // namespace

QString backupName(QDate day)
{
    return u"db-"_s + day.toString(Qt::ISODate);
}

std::optional<QDate> backupDay(const QString& fileName)
{
    if (!fileName.startsWith(u"db-"_s))
        return std::nullopt;
    const QDate day = QDate::fromString(fileName.mid(3), u"yyyy-MM-dd"_s);
    // Only the name the program gives: no other spelling of the same day.
    if (!day.isValid() || backupName(day) != fileName)
        return std::nullopt;
    return day;
}

std::optional<QString> backupDue(const QStringList& fileNames, QDate today)
{
    const QString name = backupName(today);
    if (fileNames.contains(name))
        return std::nullopt;
    return name;
}

QStringList backupsToDelete(const QStringList& fileNames)
{
    const QList<std::pair<QDate, QString>> backups = backupsNewestFirst(fileNames);
    QStringList deleted;
    if (backups.size() <= DailyKept)
        return deleted;
    int lastWeekKept = isoWeek(backups.at(DailyKept - 1).first);
    int weeksKept = 0;
    for (qsizetype index = DailyKept; index < backups.size(); ++index) {
        const int week = isoWeek(backups.at(index).first);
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
