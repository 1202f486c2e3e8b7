#include "app/DailyBackup.h"

#include "common/Dialogs.h"

#include <QDir>
#include <QThread>

DailyBackup::DailyBackup(QObject* parent) : QObject(parent) {}

DailyBackup::~DailyBackup()
{
    m_cancelled = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void DailyBackup::start(QDate today)
{
    if (m_worker)
        return;
    m_cancelled = false;
    // The data folder is the working directory at start.
    m_worker = QThread::create([this, dataFolder = QDir::current(), today] {
        const BackupRun run = backUpRequestFile(dataFolder, today, m_cancelled);
        QMetaObject::invokeMethod(
            this, [this, run] { runEnded(run); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void DailyBackup::runEnded(const BackupRun& run)
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (run.outcome == BackupRun::Outcome::Failed)
        Dialogs::current().message(tr("Резервная копия БД не создана.") + u'\r' + run.reason);
    Q_EMIT finished();
}
