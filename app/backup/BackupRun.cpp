#include "app/backup/BackupRun.h"

#include "app/backup/BackupSchedule.h"
#include "store/file/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString BackupFolder = u"backups"_s;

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

// Copied once the whole copy has its backup's name. It is renamed over a backup of that name that
// another copy of the program may have made meanwhile: either is whole. QFile::rename would
// refuse to replace it.
DatabaseCopy copyInto(const QString& requestFile, const QString& backup,
                      const std::atomic_bool& cancelled)
{
    QTemporaryFile partial(backup + u".XXXXXX.part"_s);
    if (!partial.open())
        return {DatabaseCopy::Outcome::Failed, partial.errorString()};
    partial.close();
    const DatabaseCopy copy = copyDatabase(requestFile, partial.fileName(), cancelled);
    if (copy.outcome != DatabaseCopy::Outcome::Copied)
        return copy;
    std::error_code error;
    std::filesystem::rename(pathOf(partial.fileName()), pathOf(backup), error);
    if (error)
        return {DatabaseCopy::Outcome::Failed, wordsOf(error)};
    partial.setAutoRemove(false);
    return copy;
}

// A backup that cannot be deleted now is deleted after a later one.
void deleteOldBackups(const QString& backups, const QString& requestFile)
{
    QDir folder(backups);
    for (const QString& name : BackupSchedule::backupsToDelete(requestFile, filesIn(backups)))
        folder.remove(name);
}

} // namespace

std::optional<QString> backUpRequestFile(const QString& requestFile, QDate today,
                                         const std::atomic_bool& cancelled)
{
    if (!holdsData(requestFile))
        return std::nullopt;
    const QFileInfo file(requestFile);
    const QString backups = file.dir().filePath(BackupFolder);
    const std::optional<QString> backup =
        BackupSchedule::backupDue(file.fileName(), filesIn(backups), today);
    if (!backup)
        return std::nullopt;
    if (const std::optional<QString> failure = makeFolder(backups))
        return failure;
    const DatabaseCopy copy = copyInto(requestFile, QDir(backups).filePath(*backup), cancelled);
    if (copy.outcome == DatabaseCopy::Outcome::Copied)
        deleteOldBackups(backups, file.fileName());
    if (copy.outcome == DatabaseCopy::Outcome::Failed)
        return copy.reason;
    return std::nullopt;
}
