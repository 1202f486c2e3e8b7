// The background work the readers and the backup run on: the result reaches the owner's thread,
// a cancelled or replaced run is never handed on, and nothing outlives its owner.
#include "store/BackgroundWork.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Work that runs until it is cancelled, then tells that it returned.
auto untilCancelled(std::atomic_bool& returned)
{
    // The flag is written on the worker's thread, so it is atomic, and it is held by reference, so
    // it has to outlive the run.
    return [&returned](const std::atomic_bool& cancelled) {
        // Nothing but cancellation ends this loop, so a finished run proves that the flag was set.
        while (!cancelled)
            QThread::yieldCurrentThread();
        returned = true;
        return u"stopped"_s;
    };
}

} // namespace

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theResultComesToTheOwnersThread();
    void aHandlerMayStartTheNextRun();
    void aStoppedRunIsWaitedForAndNeverHandedOn_data();
    void aStoppedRunIsWaitedForAndNeverHandedOn();
    void aNewRunStopsTheOneUnderWay();
};

void TestBackgroundWork::theResultComesToTheOwnersThread()
{
    BackgroundWork work;
    QThread* worker = nullptr;
    QThread* handler = nullptr;
    bool runningInHandler = true;
    work.start([](const std::atomic_bool&) { return QThread::currentThread(); },
               [&](QThread* ranOn) {
                   worker = ranOn;
                   handler = QThread::currentThread();
                   runningInHandler = work.isRunning();
               });
    // The event loop hasn't run since start(), so the result can't have been handed on yet, even
    // if the work itself is done.
    QVERIFY(work.isRunning());
    // The wait runs the event loop, which lets the result arrive; handler stays null until then.
    QTRY_VERIFY(handler);
    QVERIFY(worker != QThread::currentThread());
    QCOMPARE(handler, QThread::currentThread());
    QVERIFY2(!runningInHandler, "the run has ended once its result is handed on");
}

void TestBackgroundWork::aHandlerMayStartTheNextRun()
{
    BackgroundWork work;
    QStringList handled;
    const auto second = [&handled](const QString& result) { handled.append(result); };
    work.start([](const std::atomic_bool&) { return u"first"_s; },
               [&](const QString& result) {
                   handled.append(result);
                   // This start() is called while the first run's handler is still on the stack,
                   // so the first run must count as ended by then.
                   work.start([](const std::atomic_bool&) { return u"second"_s; }, second);
               });
    QTRY_COMPARE(handled, (QStringList{u"first"_s, u"second"_s}));
    QVERIFY(!work.isRunning());
}

void TestBackgroundWork::aStoppedRunIsWaitedForAndNeverHandedOn_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("its owner gone") << true;
}

void TestBackgroundWork::aStoppedRunIsWaitedForAndNeverHandedOn()
{
    QFETCH(bool, destroyed);
    auto work = std::make_unique<BackgroundWork>();
    std::atomic_bool returned = false;
    bool handled = false;
    work->start(untilCancelled(returned), [&handled](const QString&) { handled = true; });
    if (destroyed) {
        work.reset();
    } else {
        work->cancel();
        QVERIFY(!work->isRunning());
    }
    // Checked at once, not with a QTRY macro: cancel() or the destructor must itself have waited
    // for the work, or the flag could still be false.
    QVERIFY2(returned, "the work has returned by the time it is stopped");
    // A result already queued for this thread would be delivered here. Without this pass the next
    // check would hold merely because no event was handled.
    QCoreApplication::processEvents();
    QVERIFY(!handled);
}

void TestBackgroundWork::aNewRunStopsTheOneUnderWay()
{
    BackgroundWork work;
    std::atomic_bool firstReturned = false;
    QStringList handled;
    const auto handle = [&handled](const QString& result) { handled.append(result); };
    work.start(untilCancelled(firstReturned), handle);
    work.start([](const std::atomic_bool&) { return u"second"_s; }, handle);
    // The first work can't end by itself, so the flag also shows that the second start() cancelled
    // it and waited.
    QVERIFY2(firstReturned, "the first run has returned before the second starts");
    // A result of the first run would put "stopped" into the list as well, and the comparison
    // would never succeed.
    QTRY_COMPARE(handled, QStringList{u"second"_s});
}

QTEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
