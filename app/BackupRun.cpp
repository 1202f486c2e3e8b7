#include "app/BackupRun.h"

#include "app/BackupSchedule.h"
#include "store/DatabaseCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

using Outcome = BackupRun::Outcome;

bool holdsData(const QString& requestFile)
{
    const QFileInfo file(requestFile);
    return file.isFile() && file.size() > 0;
}

std::filesystem::path pathOf(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString wordsOf(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

// Read afresh each time: a QDir may answer from the list it read before.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// Qt's QDir::mkdir tells no reason for a failure.
std::optional<QString> makeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directory(pathOf(folder), error);
    if (error)
        return wordsOf(error);
    return std::nullopt;
}

// The copy is renamed over a backup of the same name that another copy of the program may have
// made meanwhile: either is whole. QFile::rename would refuse to replace it.
BackupRun copyInto(const QString& requestFile, const QString& backup,
                   const std::atomic_bool& cancelled)
{
    QTemporaryFile partial(backup + u".XXXXXX.part"_s);
    if (!partial.open())
        return {Outcome::Failed, partial.errorString()};
    partial.close();
    const DatabaseCopy copy = copyDatabase(requestFile, partial.fileName(), cancelled);
    if (copy.outcome == DatabaseCopy::Outcome::Cancelled)
        return {Outcome::Cancelled, {}};
    if (copy.outcome == DatabaseCopy::Outcome::Failed)
        return {Outcome::Failed, copy.reason};
    std::error_code error;
    std::filesystem::rename(pathOf(partial.fileName()), pathOf(backup), error);
    if (error)
        return {Outcome::Failed, wordsOf(error)};
    partial.setAutoRemove(false);
    return {Outcome::Made, {}};
}

// A backup that cannot be deleted now is deleted after a later one.
void deleteOldBackups(const QString& backups)
{
    QDir folder(backups);
    for (const QString& name : BackupSchedule::backupsToDelete(filesIn(backups)))
        folder.remove(name);
}

} // namespace

BackupRun backUpRequestFile(const QDir& dataFolder, QDate today, const std::atomic_bool& cancelled)
{
    const QString requestFile = dataFolder.filePath(u"db"_s);
    if (!holdsData(requestFile))
        return {Outcome::NoDatabase, {}};
    const QString backups = dataFolder.filePath(BackupFolder);
    const std::optional<QString> backup = BackupSchedule::backupDue(filesIn(backups), today);
    if (!backup)
        return {Outcome::NotDue, {}};
    if (const std::optional<QString> failure = makeFolder(backups))
        return {Outcome::Failed, *failure};
    const BackupRun run = copyInto(requestFile, QDir(backups).filePath(*backup), cancelled);
    if (run.outcome == Outcome::Made)
        deleteOldBackups(backups);
    return run;
}
