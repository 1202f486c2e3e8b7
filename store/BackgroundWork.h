// One piece of work at a time on a worker thread, its result handed to a handler on the thread
// that made this: reading an index or the choice lists, copying the file for a backup. The work
// is given a flag to poll and returns early once it is set; cancelling sets it and waits for the
// work to return, and a cancelled run's result is never handed on. Destroyed, it cancels, so
// nothing runs once its owner is gone.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThreadPool;
template <typename T> class QFutureWatcher;

class BackgroundWork
{
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work(cancelled)` on the worker, then `handler(result)` on this thread, unless the run
    // is cancelled before. A run under way is cancelled first. The work throws nothing; what it
    // needs from its owner it takes by value, since the owner may change meanwhile.
    template <typename Work, typename Handler> void start(Work work, Handler handler);

    // From start() until the handler is called or the run is cancelled.
    bool isRunning() const { return bool(m_ended); }
    // Sets the run's flag and waits for its work to return; its handler is not called.
    void cancel();

private:
    using Cancellable = std::function<void(const std::atomic_bool& cancelled)>;

    void startRun(Cancellable work, std::function<void()> ended);
    void workEnded();

    // A worker of its own, so that one owner's long run never holds up another's.
    std::unique_ptr<QThreadPool> m_worker;
    std::atomic_bool m_cancelled = false;
    // The handler of the run under way, given its result.
    std::function<void()> m_ended;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
};

template <typename Work, typename Handler> void BackgroundWork::start(Work work, Handler handler)
{
    using Result = std::invoke_result_t<const Work&, const std::atomic_bool&>;
    // Written by the worker, read here once it has told that it ended.
    auto result = std::make_shared<std::optional<Result>>();
    startRun([work = std::move(work),
              result](const std::atomic_bool& cancelled) { result->emplace(work(cancelled)); },
             [handler = std::move(handler), result] { handler(std::move(**result)); });
}
