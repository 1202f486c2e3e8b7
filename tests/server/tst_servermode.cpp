// The window on a request log on a PostgreSQL server: the same outcome of the user's writes as on
// the file; and what only a shared log has: the newest requests shown while the search keys are
// read, another desk's change shown without a keystroke and never overwritten, ten desks writing
// at once, a lost connection that loses nothing and comes back by itself, a commit cut off. A
// wrong password is among the server's faults (tst_serverfaults). The store's own cases run on the
// server in tst_store_on_server. One database serves the whole program, filled anew for each case.
#include "app/FilterPanel.h"
#include "app/MainWindow.h"
#include "common/WriteFailureMessages.h"
#include "store/ListedRequest.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerSearch.h"
#include "tests/support/Controls.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/EditorInput.h"
#include "tests/support/Fixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StoreCases.h"
#include "tests/support/UserInput.h"
#include "tests/support/server/TestServer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(CuttingProxy::Cut)

namespace {

// Every listed request's values, exactly as read.
QList<QVariantList> listedValues(RequestStore& store, const RequestFilter& filter,
                                 const ListOrder& order)
{
    const ListedRequests list = store.list(filter, order);
    QList<QVariantList> rows;
    for (int row = 0; row < list.count(); ++row)
        rows.append(listedRequest(list, row).values);
    return rows;
}

// The keys the search keys in memory list for the filter, in their order.
QList<qint64> keysInMemory(const ServerSearch& search, const RequestFilter& filter)
{
    QList<qint64> keys;
    if (const std::optional<ListedKeys> listed = search.listedKeys(filter)) {
        for (int row = 0; row < listed->count(); ++row)
            keys.append(listed->at(row));
    }
    return keys;
}

// Filters on every searched column, with letter cases and separators either side.
QList<RequestFilter> filtersOnEveryColumn()
{
    QList<RequestFilter> filters(8);
    filters[1].partNumber = u"x12"_s;
    filters[2].partNumber = u"W-712 75"_s;
    filters[3].name = u"APPLE"_s;
    filters[4].name = u"фильтр"_s;
    filters[5].customer = u"иван"_s;
    filters[6].supplier = u"склад"_s;
    filters[7].status = 2;
    return filters;
}

// The same statement on the log and on ./db.
void executeOnBoth(ServerConnection& log, const char* sql)
{
    log.execute(sql);
    execSql(QString::fromUtf8(sql));
}

QAction* action(const MainWindowFixture& fixture, const QString& name)
{
    return child<QAction>(*fixture.window, name);
}

// Once the search keys held in memory answer the filters, on a server.
void startShownOn(MainWindowFixture& fixture, const QString& database)
{
    fixture.startOn(database);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    QTRY_VERIFY(!fixture.store->isReadingSearchIndex());
}

std::unique_ptr<RequestStore> openStore(const QString& database)
{
    std::unique_ptr<RequestStore> store = makeRequestStore(database);
    store->open();
    return store;
}

// The user's day in the window: an add, an edit, a copy, a delete and an undo.
void workInTheWindow(MainWindowFixture& fixture)
{
    ScriptedDialogs& dialogs = fixture.dialogs;
    dialogs.modalScripts.append(
        [](QDialog& editor) { typeRequestAndConfirm(editor, u"NEW-1"_s, 2); });
    action(fixture, u"addRequestAction"_s)->trigger();
    fixture.moveCursorTo(2);
    dialogs.modalScripts.append([](QDialog& editor) {
        retype(child<QLineEdit>(editor, u"nameEdit"_s), u"Имя 'правленое'"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    action(fixture, u"editRequestAction"_s)->trigger();
    dialogs.modalScripts.append(
        [](QDialog& editor) { child<QPushButton>(editor, u"okButton"_s)->click(); });
    action(fixture, u"copyRequestAction"_s)->trigger();
    fixture.moveCursorTo(4);
    dialogs.questionAnswers.append(true);
    action(fixture, u"deleteRequestAction"_s)->trigger();
    fixture.moveCursorTo(1);
    dialogs.questionAnswers.append(true);
    action(fixture, u"deleteRequestAction"_s)->trigger();
    action(fixture, u"undoAction"_s)->trigger();
}

struct WindowOutcome {
    QList<QVariantList> stored;
    QList<int> listed;
    int cursor = 0;
    QStringList shown;
    QString replyLine;
    QByteArray exported;
};

// What the user sees after the work, with the current request's reply line copied and the list
// exported.
WindowOutcome outcomeOf(MainWindowFixture& fixture)
{
    WindowOutcome outcome{listedValues(*fixture.store, {}, {}),
                          fixture.listedNumbers(),
                          fixture.currentPosition(),
                          fixture.dialogs.shown,
                          {},
                          {}};
    action(fixture, u"copyReplyLineAction"_s)->trigger();
    outcome.replyLine = QGuiApplication::clipboard()->text();
    const QString path = fixture.directory.path() + u"/список.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};
    action(fixture, u"exportAction"_s)->trigger();
    QFile exported(path);
    if (exported.open(QIODevice::ReadOnly))
        outcome.exported = exported.readAll();
    return outcome;
}

} // namespace

class ServerModeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void theSearchKeysInMemoryListAsTheFileDoes();
    void anEmptyLogsSearchKeysFollowItsFirstRequest();
    void theUsersWritesEndAsInTheFile();
    void startsWithTheNewestWhileTheSearchKeysAreRead();
    void anotherDesksChangesShowWithoutAKeystroke();
    void aChangeMadeAtAnotherDeskIsNeverOverwritten();
    void tenDesksWritingAtOnceLoseAndDoubleNothing();
    void aLostConnectionLosesNothingAndComesBack();
    void aCommitCutOffIsCheckedBeforeTheNextTry_data();
    void aCommitCutOffIsCheckedBeforeTheNextTry();

private:
    // Makes the log hold ./db's requests.
    void copyDbToLog() { TestServer::replaceLog(m_log, u"db"_s); }

    std::optional<TestServer> m_server;
    QString m_log;
};

void ServerModeTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!TestServer::checkAvailable())
        return;
    m_server.emplace();
    m_log = m_server->createEmptyLog();
}

// The search keys read from the server list as the file's statement does, the rows read in the
// order the server holds them; and so they go on after changes read request by request.
void ServerModeTest::theSearchKeysInMemoryListAsTheFileDoes()
{
    WorkingDirectory directory;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    ServerConnection otherDesk(m_log);
    // An updated request's new version comes after the others in the table.
    executeOnBoth(otherDesk, R"(UPDATE "T1" SET "Srok" = 'позже' WHERE "Number" <= 2)");
    const QList<qint64> asStored = TestServer::keysAsStored(otherDesk);
    QVERIFY(!std::is_sorted(asStored.cbegin(), asStored.cend()));
    ServerSearch search(m_log, [&otherDesk]() -> ServerConnection& { return otherDesk; });
    search.read();
    QTRY_VERIFY(search.isReady());
    const auto file = openStore(u"./db"_s);
    for (const RequestFilter& filter : filtersOnEveryColumn())
        QCOMPARE(keysInMemory(search, filter), listedKeys(file->list(filter)));

    executeOnBoth(otherDesk, R"(UPDATE "T1" SET "ArtInd" = NULL, "NameInd" = NULL,
                                "WhoInd" = NULL, "GdeInd" = NULL, "Flag1" = NULL
                                WHERE "Number" = 1)");
    executeOnBoth(otherDesk, R"(UPDATE "T1" SET "ArtInd" = 'X-1 2', "NameInd" = 'Фильтр APPLE'
                                WHERE "Number" = 3)");
    executeOnBoth(otherDesk, R"(DELETE FROM "T1" WHERE "Number" = 4)");
    executeOnBoth(otherDesk, R"(INSERT INTO "T1" ("Number", "NameInd", "WhoInd", "Flag1")
                                VALUES (100, 'apple', 'ИВАНОВ', 2))");
    for (const qint64 key : {1, 3, 4, 100, 200})
        search.requestChanged(key);
    QVERIFY(search.isReady());
    for (const RequestFilter& filter : filtersOnEveryColumn())
        QCOMPARE(keysInMemory(search, filter), listedKeys(file->list(filter)));
}

// An empty log's search keys are read as none, and its first request is read by its key.
void ServerModeTest::anEmptyLogsSearchKeysFollowItsFirstRequest()
{
    WorkingDirectory directory;
    createRequestTable();
    copyDbToLog();
    ServerConnection otherDesk(m_log);
    ServerSearch search(m_log, [&otherDesk]() -> ServerConnection& { return otherDesk; });
    search.read();
    QTRY_VERIFY(search.isReady());
    QCOMPARE(keysInMemory(search, {}), QList<qint64>());

    otherDesk.execute(R"(INSERT INTO "T1" ("Number", "ArtInd", "NameInd", "WhoInd", "GdeInd",
                         "Flag1") VALUES (7, 'a', 'b', 'c', 'd', 0))");
    search.requestChanged(7);
    QCOMPARE(keysInMemory(search, {}), QList<qint64>{7});
}

// The same work in a window on the file and in one on a server copied from it ends with the same
// requests stored, the same list, the cursor on the same row, the same messages, the same reply
// line copied and the same file exported.
void ServerModeTest::theUsersWritesEndAsInTheFile()
{
    MainWindowFixture inFile;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    startShownOn(inFile, u"./db"_s);
    workInTheWindow(inFile);
    const WindowOutcome fileOutcome = outcomeOf(inFile);

    MainWindowFixture onServer;
    startShownOn(onServer, m_log);
    workInTheWindow(onServer);
    const WindowOutcome serverOutcome = outcomeOf(onServer);

    QCOMPARE(serverOutcome.stored, fileOutcome.stored);
    QCOMPARE(serverOutcome.listed, fileOutcome.listed);
    QCOMPARE(serverOutcome.cursor, fileOutcome.cursor);
    QCOMPARE(serverOutcome.shown, fileOutcome.shown);
    QVERIFY(!fileOutcome.replyLine.isEmpty() && !fileOutcome.exported.isEmpty());
    QCOMPARE(serverOutcome.replyLine, fileOutcome.replyLine);
    QCOMPARE(serverOutcome.exported, fileOutcome.exported);
}

// The first list shows the newest requests at once; the whole list takes its place when the
// search keys are in memory, the cursor staying on its request.
void ServerModeTest::startsWithTheNewestWhileTheSearchKeysAreRead()
{
    MainWindowFixture desk;
    createRequestTable();
    insertRequests(QList<Request>(1500));
    copyDbToLog();
    const QList<qint64> whole = listedKeys(openStore(m_log)->list({}));

    desk.startOn(m_log);
    const QList<qint64> first = listedKeys(desk.model().listed());
    QCOMPARE(first.size(), 1000);
    QCOMPARE(first, whole.mid(whole.size() - first.size()));
    QCOMPARE(desk.model().key(desk.currentPosition() - 1), whole.last());
    QTRY_VERIFY(!desk.store->isReadingSearchIndex());
    QTRY_COMPARE(listedKeys(desk.model().listed()), whole);
    QCOMPARE(desk.model().key(desk.currentPosition() - 1), whole.last());
}

void ServerModeTest::anotherDesksChangesShowWithoutAKeystroke()
{
    MainWindowFixture desk;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    startShownOn(desk, m_log);
    desk.moveCursorTo(5);
    const qint64 current = desk.model().key(4);
    const auto other = openStore(m_log);

    RequestValues added;
    added.partNumber = u"FROM-OTHER"_s;
    added.statusIndex = 0;
    WrittenRequest written;
    QCOMPARE(insertRequest(*other, added, {}, &written), WriteFailure::None);
    QCOMPARE(deleteRequest(*other, listedRequest(other->list({}), 0)), WriteFailure::None);
    // The desk reads from the server meanwhile, as painting does: the word of the changes may
    // come with what it reads.
    desk.store->list({});

    const RequestFilter shown = child<FilterPanel>(*desk.window, u"filterPanel"_s)->filter();
    const QList<qint64> expected = listedKeys(other->list(shown));
    QVERIFY(expected.contains(written.key));
    QTRY_COMPARE_WITH_TIMEOUT(listedKeys(desk.model().listed()), expected, 1000);
    QCOMPARE(desk.model().key(desk.currentPosition() - 1), current);
}

void ServerModeTest::aChangeMadeAtAnotherDeskIsNeverOverwritten()
{
    MainWindowFixture desk;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    startShownOn(desk, m_log);
    desk.moveCursorTo(3);
    const qint64 edited = desk.model().key(2);
    const auto other = openStore(m_log);

    desk.dialogs.modalScripts.append([&other](QDialog& editor) {
        // The other desk saves first, while this editor is open.
        const ListedRequests list = other->list({});
        updateRequest(*other, withTermsOnly(u"другой срок"_s), listedRequest(list, 2));
        retype(child<QLineEdit>(editor, u"nameEdit"_s), u"моё"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    action(desk, u"editRequestAction"_s)->trigger();

    QVERIFY2(desk.dialogs.shown.contains(writeFailureMessage(WriteFailure::ChangedElsewhere)),
             qPrintable(desk.dialogs.shown.join(u" | "_s)));
    const StoredValues stored = readStoredValues(*other, edited, {u"Name"_s, u"Srok"_s});
    QCOMPARE(stored.value(u"Srok"_s).bytes, u"другой срок"_s.toUtf8());
    QVERIFY(stored.value(u"Name"_s).bytes != u"моё"_s.toUtf8());

    // The other desk changes the next request before this one deletes it: the delete is refused.
    desk.moveCursorTo(4);
    const qint64 changed = desk.model().key(3);
    const ListedRequests list = other->list({});
    QCOMPARE(updateRequest(*other, withTermsOnly(u"ещё срок"_s),
                           listedRequest(list, list.rowOf(changed))),
             WriteFailure::None);
    desk.dialogs.shown.clear();
    desk.dialogs.questionAnswers.append(true);
    action(desk, u"deleteRequestAction"_s)->trigger();
    QVERIFY2(!desk.dialogs.shown.filter(u"Запрос изменён или удалён в другой копии"_s).isEmpty(),
             qPrintable(desk.dialogs.shown.join(u" | "_s)));
    QCOMPARE(readStoredValues(*other, changed, {u"Srok"_s}).value(u"Srok"_s).bytes,
             u"ещё срок"_s.toUtf8());
}

// Ten desks, each in a thread of its own, add requests and keep appending their letter to one
// shared request's terms, each append written over the terms it listed: every add is stored
// once, and every append that was reported saved is there.
void ServerModeTest::tenDesksWritingAtOnceLoseAndDoubleNothing()
{
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::deliveryTerms, QString())});
    copyDbToLog();
    constexpr int Desks = 10;
    constexpr int WritesPerDesk = 15;
    std::vector<std::unique_ptr<QThread>> desks;
    for (int desk = 0; desk < Desks; ++desk) {
        desks.emplace_back(QThread::create([log = m_log, desk] {
            const auto store = openStore(log);
            const QChar letter(u'a' + desk);
            for (int write = 0; write < WritesPerDesk; ++write) {
                RequestValues added;
                added.partNumber = u"%1-%2"_s.arg(letter).arg(write);
                added.statusIndex = 0;
                insertRequest(*store, added);
                for (;;) {
                    const ListedRequests list = store->list({});
                    const ListedRequest listed = listedRequest(list, 0);
                    const RequestValues appended =
                        withTermsOnly(list.value(0, list.column(u"Srok"_s)).asString() + letter);
                    if (updateRequest(*store, appended, listed) == WriteFailure::None)
                        break;
                }
            }
        }));
        desks.back()->start();
    }
    for (const std::unique_ptr<QThread>& desk : desks)
        QVERIFY(desk->wait(120000));

    const auto check = openStore(m_log);
    const ListedRequests list = check->list({});
    QStringList partNumbers;
    for (int row = 1; row < list.count(); ++row)
        partNumbers.append(list.value(row, list.column(u"Art"_s)).asString());
    QCOMPARE(partNumbers.size(), Desks * WritesPerDesk);
    QCOMPARE(QSet<QString>(partNumbers.begin(), partNumbers.end()).size(), Desks * WritesPerDesk);
    const QString terms = list.value(0, list.column(u"Srok"_s)).asString();
    QCOMPARE(terms.size(), Desks * WritesPerDesk);
    for (int desk = 0; desk < Desks; ++desk)
        QCOMPARE(terms.count(QChar(u'a' + desk)), WritesPerDesk);
}

// The server cut off while the editor is open: the title says so, OK says so and keeps what was
// typed; once the server answers again the title and the list come back by themselves, and OK
// stores the request once.
void ServerModeTest::aLostConnectionLosesNothingAndComesBack()
{
    MainWindowFixture desk;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    startShownOn(desk, m_log);
    const QString title = desk.window->windowTitle();
    const QByteArray database = TestServer::databaseOf(m_log).toUtf8();
    ServerConnection& administration = m_server->administration();
    const auto cutOff = [&administration, &database](bool allowed) {
        administration.execute("ALTER DATABASE " + database + " ALLOW_CONNECTIONS " +
                               (allowed ? "true" : "false"));
        if (!allowed)
            administration.execute(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
                {database});
    };

    bool keptTyped = false;
    desk.dialogs.modalScripts.append([&](QDialog& editor) {
        auto* partNumber = child<QLineEdit>(editor, u"partNumberEdit"_s);
        typeText(partNumber, u"KEPT-1"_s);
        cutOff(false);
        QTRY_VERIFY(desk.window->windowTitle() != title);
        child<QPushButton>(editor, u"okButton"_s)->click();
        keptTyped = editor.isVisible() && partNumber->text() == u"KEPT-1"_s;
        cutOff(true);
        QTRY_COMPARE(desk.window->windowTitle(), title);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    action(desk, u"addRequestAction"_s)->trigger();

    QVERIFY(keptTyped);
    QVERIFY2(desk.dialogs.shown.contains(writeFailureMessage(WriteFailure::ServerUnreachable)),
             qPrintable(desk.dialogs.shown.join(u" | "_s)));
    RequestFilter kept;
    kept.partNumber = u"KEPT-1"_s;
    const auto check = openStore(m_log);
    QCOMPARE(check->list(kept).count(), 1);
    const RequestFilter shown = child<FilterPanel>(*desk.window, u"filterPanel"_s)->filter();
    QTRY_COMPARE(listedKeys(desk.model().listed()), listedKeys(check->list(shown)));
}

void ServerModeTest::aCommitCutOffIsCheckedBeforeTheNextTry_data()
{
    QTest::addColumn<CuttingProxy::Cut>("cut");
    QTest::addColumn<bool>("committed");
    QTest::newRow("the server did the commit") << CuttingProxy::Cut::AfterCommit << true;
    QTest::newRow("the server never had it") << CuttingProxy::Cut::BeforeCommit << false;
}

// The connection is cut as the save commits, and the answer never comes: a commit the server did
// counts as the save, and the editor closes; one it never had is told, and the next OK stores the
// request. Either way it is stored once.
void ServerModeTest::aCommitCutOffIsCheckedBeforeTheNextTry()
{
    QFETCH(CuttingProxy::Cut, cut);
    QFETCH(bool, committed);
    MainWindowFixture desk;
    createRequestTable();
    insertOddRequests();
    copyDbToLog();
    CuttingProxy proxy(m_log);
    startShownOn(desk, proxy.uri());
    desk.dialogs.shown.clear();

    bool closedByTheFirstOk = false;
    bool closedAtLast = false;
    desk.dialogs.modalScripts.append([&](QDialog& editor) {
        typeText(child<QLineEdit>(editor, u"partNumberEdit"_s), u"ONCE-1"_s);
        proxy.cutAtNextCommit(cut);
        child<QPushButton>(editor, u"okButton"_s)->click();
        closedByTheFirstOk = !editor.isVisible();
        if (editor.isVisible())
            child<QPushButton>(editor, u"okButton"_s)->click();
        closedAtLast = !editor.isVisible();
    });
    action(desk, u"addRequestAction"_s)->trigger();

    QVERIFY(proxy.hasCut());
    QCOMPARE(closedByTheFirstOk, committed);
    QVERIFY(closedAtLast);
    QCOMPARE(desk.dialogs.shown.contains(writeFailureMessage(WriteFailure::ServerUnreachable)),
             !committed);
    RequestFilter once;
    once.partNumber = u"ONCE-1"_s;
    QCOMPARE(openStore(m_log)->list(once).count(), 1);
    QTRY_COMPARE(desk.currentValue(u"Art"_s).asString(), u"ONCE-1"_s);
}

QTEST_MAIN(ServerModeTest)
#include "tst_servermode.moc"
