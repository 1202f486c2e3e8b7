/*
 * Runs the backup on a worker thread and returns its result to this object's thread, which reports
 * a failure and emits finished().
 */
#include "app/DailyBackup.h"

#include "app/BackupRun.h"
#include "common/Dialogs.h"

#include <QFileInfo>
#include <QThread>

DailyBackup::DailyBackup(const QString& requestFile, QObject* parent)
    : QObject(parent), m_requestFile(requestFile)
{
}

DailyBackup::~DailyBackup()
{
    // Set before the wait so that a copy under way can stop early; the worker uses this member
    // until it ends.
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
    // A relative name is taken from the working directory at start.
    m_worker =
        QThread::create([this, requestFile = QFileInfo(m_requestFile).absoluteFilePath(), today] {
            const std::optional<QString> failure =
                backUpRequestFile(requestFile, today, m_cancelled);
            QMetaObject::invokeMethod(
                this, [this, failure] { runEnded(failure); }, Qt::QueuedConnection);
        });
    m_worker->start();
}

void DailyBackup::runEnded(const std::optional<QString>& failure)
{
    // The worker queued this call from inside its own function and may still be running; a running
    // QThread must not be deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (failure)
        Dialogs::current().message(tr("Резервная копия БД не создана.") + u'\r' + *failure);
    Q_EMIT finished();
}
