/*
 * Opens the main window on a request store and reads back what it shows through its grid, list and
 * model. In a server run start() fills the program's log from ./db, opens the window on the log,
 * and then lets ./db stand for it, so that the SQL a test runs on ./db reaches the server. The
 * accessors dereference the window or the store, so one of the start functions must come first.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/list/RequestListModel.h"
#include "tests/support/Controls.h"

#include "store/file/FileStore.h"
#include "tools/newdb/FileCopy.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Without a server to test, the test checks the file, unless it must check the server.
bool MainWindowFixture::testsTheServer()
{
    if (qEnvironmentVariable("TARVELO_TEST_BACKEND") != u"server"_s)
        return false;
    if (!qEnvironmentVariableIsEmpty("TARVELO_TEST_SERVER"))
        return true;
    if (qEnvironmentVariableIsSet("TARVELO_REQUIRE_SERVER"))
        qFatal("TARVELO_TEST_SERVER is not set: scripts/test starts the server");
    qWarning("no test server: the file is tested instead (scripts/test starts one)");
    return false;
}

namespace {

// The log the windows of a test program open on the server: made at the first start and dropped
// when the program ends.
const QString& programLog()
{
    static TestServer server;
    static const QString log = server.createEmptyLog();
    return log;
}

} // namespace

MainWindowFixture::~MainWindowFixture()
{
    // The functions set by start() use this fixture and its store, so they are dropped before the
    // members are destroyed.
    letDbStandFor({});
}

void MainWindowFixture::start()
{
    if (!testsTheServer()) {
        store = makeRequestStore();
        startWindow();
        return;
    }
    const QString log = programLog();
    TestServer::replaceLog(log, u"db"_s);
    store = makeRequestStore(log);
    // Made before the window, so that a signal sent while the window is being built is recorded
    // too.
    QSignalSpy searchIndexRead(store.get(), &RequestStore::wholeListReady);
    startWindow();
    QTRY_VERIFY(!searchIndexRead.isEmpty());
    // Listings made while the index was awaited do not count as the test's own.
    listRuns = 0;
    letDbStandFor({[log] { TestServer::copyLogToFile(log, u"db"_s); },
                   [this, log] {
                       // A change another desk made reaches the window, as it does a user's,
                       // once the window has heard of it.
                       QSignalSpy told(store.get(), &RequestStore::changedElsewhere);
                       // The spy is set up before the copy. Where copyFileToLog() returns false
                       // the wait is skipped, as it would fail by timeout if no signal came.
                       if (TestServer::copyFileToLog(u"db"_s, log))
                           QVERIFY(told.wait());
                   }});
}

bool MainWindowFixture::tryStart()
{
    try {
        start();
        return true;
    } catch (const FileCopyError& refused) {
        qInfo("the server would not hold the file's values as they are: %s", refused.what());
        return false;
    }
}

void MainWindowFixture::startOn(const QString& database)
{
    store = makeRequestStore(database);
    startWindow();
}

void MainWindowFixture::startWithSearchIndex()
{
    auto file = std::make_unique<FileStore>();
    // The search settings are reached through FileStore, so they are set before the pointer moves
    // into store. A minimum of 0 rows lets even a short table have its index.
    file->search.setMinimumRows(0);
    store = std::move(file);
    QSignalSpy searchIndexRead(store.get(), &RequestStore::wholeListReady);
    startWindow();
    QTRY_VERIFY(!searchIndexRead.isEmpty());
}

void MainWindowFixture::startWhileSearchIndexIsRead(SearchLimits limits)
{
    auto file = std::make_unique<FileStore>();
    file->search.setMinimumRows(0);
    file->search.setLimits(limits);
    store = std::move(file);
    startWindow();
}

void MainWindowFixture::startWindow()
{
    // The window is given a reference to the store; being declared after it, the window is
    // destroyed first when the fixture ends.
    window = std::make_unique<MainWindow>(*store);
    // Connected once the window is built, so a listing made by its constructor is not counted, nor
    // is a reset that leaves the model unlisted.
    QObject::connect(&model(), &QAbstractItemModel::modelReset, window.get(), [this] {
        if (model().isListed())
            ++listRuns;
    });
}

FileStore& MainWindowFixture::fileStore() const
{
    auto* file = dynamic_cast<FileStore*>(store.get());
    if (!file)
        qFatal("the test concerns the request file, not a server");
    return *file;
}

RequestGrid& MainWindowFixture::grid() const
{
    return *child<RequestGrid>(*window, u"grid"_s);
}

RequestList& MainWindowFixture::list() const
{
    return *child<RequestList>(*window, u"requestList"_s);
}

RequestListModel& MainWindowFixture::model() const
{
    return list().requests();
}

QList<int> MainWindowFixture::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < model().rowCount(); ++row)
        numbers.append(int(model().key(row)));
    return numbers;
}

int MainWindowFixture::currentPosition() const
{
    // Row 0 is position 1; with no current row the invalid index has row -1, which gives 0.
    return grid().currentIndex().row() + 1;
}

void MainWindowFixture::moveCursorTo(int position) const
{
    grid().setCurrentIndex(model().index(position - 1, 0));
}

FieldValue MainWindowFixture::currentValue(const QString& column) const
{
    // Needs a current row: without one the position is 0 and the model is asked for row -1.
    return model().value(currentPosition() - 1, column);
}
