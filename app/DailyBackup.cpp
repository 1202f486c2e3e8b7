#include "app/DailyBackup.h"

#include "app/BackupRun.h"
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
        const std::optional<QString> failure = backUpRequestFile(dataFolder, today, m_cancelled);
        QMetaObject::invokeMethod(
            this, [this, failure] { runEnded(failure); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void DailyBackup::runEnded(const std::optional<QString>& failure)
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (failure)
        Dialogs::current().message(tr("Резервная копия БД не создана.") + u'\r' + *failure);
    Q_EMIT finished();
}
