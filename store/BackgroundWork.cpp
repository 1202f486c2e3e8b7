#include "store/BackgroundWork.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

BackgroundWork::BackgroundWork()
    : m_worker(std::make_unique<QThreadPool>()), m_watcher(std::make_unique<QFutureWatcher<void>>())
{
    QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_watcher.get(),
                     [this] { workEnded(); });
}

BackgroundWork::~BackgroundWork()
{
    cancel();
}

void BackgroundWork::cancel()
{
    if (!isRunning())
        return;
    m_cancelled = true;
    m_worker->waitForDone();
    m_ended = nullptr;
}

void BackgroundWork::startRun(Cancellable work, std::function<void()> ended)
{
    cancel();
    m_cancelled = false;
    m_ended = std::move(ended);
    m_watcher->setFuture(
        QtConcurrent::run(m_worker.get(), [this, work = std::move(work)] { work(m_cancelled); }));
}

void BackgroundWork::workEnded()
{
    // The end of a cancelled run may still be told; the watcher forgets it once it watches the
    // next run.
    if (!isRunning())
        return;
    // The handler may start the next run.
    const std::function<void()> ended = std::exchange(m_ended, nullptr);
    ended();
}
