/*
 * Hands the backup to a background run and takes its result in runEnded, which shows a failure
 * before it signals the end.
 */
#include "app/backup/DailyBackup.h"

#include "app/backup/BackupRun.h"
#include "common/Dialogs.h"

#include <QFileInfo>

DailyBackup::DailyBackup(const QString& requestFile, QObject* parent)
    : QObject(parent), m_requestFile(requestFile)
{
}

DailyBackup::~DailyBackup() = default;

void DailyBackup::start(QDate today)
{
    // A start during a run is dropped, not queued.
    if (m_run.isRunning())
        return;
    // A relative name is taken from the working directory at start.
    m_run.start(
        [requestFile = QFileInfo(m_requestFile).absoluteFilePath(),
         today](const std::atomic_bool& cancelled) {
            // Works on its own copies of the path and the day, not on this object's members.
            return backUpRequestFile(requestFile, today, cancelled);
        },
        [this](const std::optional<QString>& failure) { runEnded(failure); });
}

void DailyBackup::runEnded(const std::optional<QString>& failure)
{
    if (failure)
        Dialogs::current().message(tr("Резервная копия БД не создана.") + u'\r' + *failure);
    // Also emitted when no backup was due.
    Q_EMIT finished();
}
