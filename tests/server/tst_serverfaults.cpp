// The window on a server that fails it: a request another desk holds, a table locked by another
// connection, a server that stops answering, rights taken away or a table gone, a text the
// server cannot hold; and passwords kept out of every message about the connection.
#include "app/MainWindow.h"
#include "app/list/RequestList.h"
#include "common/StoreRefusalMessages.h"
#include "common/WriteFailureMessages.h"
#include "store/ListedRequest.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "store/Schema.h"
#include "store/server/PasswordMasking.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "tests/support/Controls.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/EditorInput.h"
#include "tests/support/Fixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/UserInput.h"
#include "tests/support/server/TestServer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <libpq-fe.h>

#include <atomic>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(StoreRefusal)

namespace {

constexpr char DeskPassword[] = "desk-secret";

QAction* action(const MainWindowFixture& fixture, const QString& name)
{
    return child<QAction>(*fixture.window, name);
}

void startShownOn(MainWindowFixture& fixture, const QString& database)
{
    fixture.startOn(database);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    QTRY_VERIFY(!fixture.store->isReadingSearchIndex());
}

// What the grid paints: the first listed row's part number.
QString firstShownPartNumber(MainWindowFixture& fixture)
{
    return fixture.model().index(0, 0).data().toString();
}

QByteArray lockRequestSql(qint64 key)
{
    return u"SELECT 1 FROM %1 WHERE %2 = %3 FOR UPDATE"_s
        .arg(ServerColumns::table(), quotedName(Schema::Number), QString::number(key))
        .toUtf8();
}

QByteArray lockTableSql()
{
    return u"LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE"_s.arg(ServerColumns::table()).toUtf8();
}

qint64 rolledBackIn(ServerConnection& administration, const QString& database)
{
    const ServerResult count = administration.execute(
        "SELECT xact_rollback FROM pg_stat_database WHERE datname = $1", {database.toUtf8()});
    return QByteArray(PQgetvalue(count.get(), 0, 0)).toLongLong();
}

// The messages the user read, without the windows shown.
QStringList messagesIn(const QStringList& shown)
{
    QStringList messages;
    for (const QString& text : shown) {
        if (!text.startsWith(u"window: "_s))
            messages.append(text);
    }
    return messages;
}

// The request's name as the log holds it now, read by a store of its own.
std::optional<QVariantList> nameAsStored(const QString& log, qint64 key)
{
    const std::unique_ptr<RequestStore> check = makeRequestStore(log);
    check->open();
    return check->exactValues(key, {Schema::Name});
}

int connectionsOf(ServerConnection& administration, const QString& role)
{
    const ServerResult count = administration.execute(
        "SELECT count(*) FROM pg_stat_activity WHERE usename = $1", {role.toUtf8()});
    return QByteArray(PQgetvalue(count.get(), 0, 0)).toInt();
}

bool isServing(ServerConnection& administration, const QByteArray& backend)
{
    const ServerResult found =
        administration.execute("SELECT 1 FROM pg_stat_activity WHERE pid = $1::int", {backend});
    return PQntuples(found.get()) > 0;
}

} // namespace

class ServerFaultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void aRequestAnotherDeskHoldsIsToldAndNotWritten();
    void aDeskGoneSilentInItsWriteLetsTheRequestGo();
    void aServerGoneSilentInASessionIsToldWithinItsDeadline();
    void aWorkersReadingFromASilentServerEndsWhenCancelled();
    void aLockedTableIsToldOnceAndListedAgain_data();
    void aLockedTableIsToldOnceAndListedAgain();
    void aServerThatNeverAnswersIsToldAtStart();
    void aRefusalIsToldOnceAndNotAskedAgain_data();
    void aRefusalIsToldOnceAndNotAskedAgain();
    void aWrongPasswordIsToldAsARefusedLogin();
    void aTextTheServerCannotHoldIsRefused_data();
    void aTextTheServerCannotHoldIsRefused();
    void aPasswordIsMaskedWhole_data();
    void aPasswordIsMaskedWhole();

private:
    // Makes the log hold the requests of the desk's ./db, every right of a desk granted.
    void fillLog(const MainWindowFixture& desk);
    // The log as a desk's login of its own sees it.
    QString deskUri() const;

    std::optional<TestServer> m_server;
    QString m_log;
    QString m_role;
};

void ServerFaultsTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!TestServer::checkAvailable())
        return;
    m_server.emplace();
    m_log = m_server->createEmptyLog();
    m_role = u"tarvelo_desk_%1"_s.arg(QCoreApplication::applicationPid());
    m_server->administration().execute(
        u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(m_role, QString::fromLatin1(DeskPassword))
            .toUtf8());
}

void ServerFaultsTest::cleanupTestCase()
{
    if (m_server)
        m_server->dropRole(m_role);
}

void ServerFaultsTest::fillLog(const MainWindowFixture&)
{
    createRequestTable();
    insertOddRequests();
    TestServer::replaceLog(m_log, u"db"_s);
    ServerConnection log(m_log);
    log.execute(
        u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"_s.arg(m_role)
            .toUtf8());
    log.execute(
        u"GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1"_s.arg(m_role).toUtf8());
}

QString ServerFaultsTest::deskUri() const
{
    QUrl uri(m_log);
    uri.setUserName(m_role);
    uri.setPassword(QString::fromLatin1(DeskPassword));
    return uri.toString();
}

// Another desk stalled with the request locked: OK says so within the lock's wait, the editor
// keeps what was typed, and nothing is written.
void ServerFaultsTest::aRequestAnotherDeskHoldsIsToldAndNotWritten()
{
    MainWindowFixture desk;
    fillLog(desk);
    startShownOn(desk, m_log);
    desk.moveCursorTo(1);
    const qint64 key = desk.currentValue(Schema::Number).integer;
    const std::optional<QVariantList> stored = nameAsStored(m_log, key);
    QVERIFY(stored);
    ServerConnection stalled(m_log);
    stalled.execute("BEGIN");
    stalled.execute(lockRequestSql(key));
    desk.dialogs.shown.clear();

    bool keptOpen = false;
    desk.dialogs.modalScripts.append([&](QDialog& editor) {
        retype(child<QLineEdit>(editor, u"nameEdit"_s), u"не записать"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
        keptOpen = editor.isVisible();
        editor.reject();
    });
    action(desk, u"editRequestAction"_s)->trigger();

    QVERIFY(keptOpen);
    QCOMPARE(messagesIn(desk.dialogs.shown),
             QStringList{writeFailureMessage(WriteFailure::LockedElsewhere)});
    stalled.execute("ROLLBACK");
    QVERIFY(nameAsStored(m_log, key) == stored);
}

// A desk whose network fell silent while it held a request for its write: the other desk is told
// the request is held, and the server lets the request go by itself soon after, instead of when
// the lost desk's connection would be found out hours later.
void ServerFaultsTest::aDeskGoneSilentInItsWriteLetsTheRequestGo()
{
    MainWindowFixture desk;
    fillLog(desk);
    startShownOn(desk, m_log);
    desk.moveCursorTo(1);
    const qint64 key = desk.currentValue(Schema::Number).integer;
    CuttingProxy proxy(m_log);
    ServerConnection lost(proxy.uri(), ServerConnection::SessionUse::Window);
    const QByteArray lostBackend = PQgetvalue(lost.execute("SELECT pg_backend_pid()").get(), 0, 0);
    lost.execute("BEGIN");
    lost.execute(lockRequestSql(key));
    proxy.fallSilent();
    desk.dialogs.shown.clear();

    const auto saveName = [&desk](const QString& name) {
        desk.dialogs.modalScripts.append([name](QDialog& editor) {
            retype(child<QLineEdit>(editor, u"nameEdit"_s), name);
            child<QPushButton>(editor, u"okButton"_s)->click();
            if (editor.isVisible())
                editor.reject();
        });
        action(desk, u"editRequestAction"_s)->trigger();
    };
    saveName(u"пока занят"_s);
    QCOMPARE(messagesIn(desk.dialogs.shown),
             QStringList{writeFailureMessage(WriteFailure::LockedElsewhere)});

    QTRY_VERIFY_WITH_TIMEOUT(!isServing(m_server->administration(), lostBackend), 20000);
    desk.dialogs.shown.clear();
    saveName(u"записан"_s);
    QCOMPARE(messagesIn(desk.dialogs.shown), QStringList{});
    const std::optional<QVariantList> saved = nameAsStored(m_log, key);
    QVERIFY(saved);
    QCOMPARE(saved->value(0).toString(), u"записан"_s);
}

// A server that stops answering in the middle of a session: OK gives up at the program's
// deadline and says the server cannot be reached, the title says so, and nothing is written.
void ServerFaultsTest::aServerGoneSilentInASessionIsToldWithinItsDeadline()
{
    MainWindowFixture desk;
    fillLog(desk);
    CuttingProxy proxy(m_log);
    startShownOn(desk, proxy.uri());
    desk.moveCursorTo(1);
    const qint64 key = desk.currentValue(Schema::Number).integer;
    const std::optional<QVariantList> stored = nameAsStored(m_log, key);
    QVERIFY(stored);
    const QString title = desk.window->windowTitle();
    desk.dialogs.shown.clear();

    desk.dialogs.modalScripts.append([&proxy](QDialog& editor) {
        retype(child<QLineEdit>(editor, u"nameEdit"_s), u"не дошло"_s);
        proxy.fallSilent();
        child<QPushButton>(editor, u"okButton"_s)->click();
        if (editor.isVisible())
            editor.reject();
    });
    action(desk, u"editRequestAction"_s)->trigger();

    QCOMPARE(messagesIn(desk.dialogs.shown),
             QStringList{writeFailureMessage(WriteFailure::ServerUnreachable)});
    QTRY_VERIFY(desk.window->windowTitle() != title);
    QVERIFY(nameAsStored(m_log, key) == stored);
}

// A worker reading the whole table waits long for a server that works hard; once cancelled, as
// when the window closes, it waits no more even for a server that has fallen silent.
void ServerFaultsTest::aWorkersReadingFromASilentServerEndsWhenCancelled()
{
    CuttingProxy proxy(m_log);
    std::atomic_bool cancelled = false;
    ServerConnection reader(proxy.uri(), ServerConnection::SessionUse::Background, &cancelled);
    proxy.fallSilent();
    cancelled = true;
    QVERIFY_THROWS_EXCEPTION(ServerError,
                             reader.startCopyOut("COPY (SELECT 1) TO STDOUT (FORMAT binary)"));
    QVERIFY(reader.isBroken());
}

void ServerFaultsTest::aLockedTableIsToldOnceAndListedAgain_data()
{
    QTest::addColumn<bool>("lockedAtStart");
    QTest::newRow("locked once the search keys are read") << false;
    QTest::newRow("locked before the desk starts: the server lists") << true;
}

// A table another connection holds whole: the list says so once, however often it is asked, and
// lists again by itself once the table is let go.
void ServerFaultsTest::aLockedTableIsToldOnceAndListedAgain()
{
    QFETCH(bool, lockedAtStart);
    MainWindowFixture desk;
    fillLog(desk);
    ServerConnection holder(m_log);
    const auto lockTable = [&holder] {
        holder.execute("BEGIN");
        holder.execute(lockTableSql());
    };
    if (lockedAtStart) {
        lockTable();
        desk.startOn(m_log);
        desk.window->show();
        QVERIFY(QTest::qWaitForWindowActive(desk.window.get()));
    } else {
        startShownOn(desk, m_log);
        lockTable();
        desk.dialogs.shown.clear();
    }

    auto* partNumberFilter = child<QLineEdit>(*desk.window, u"partNumberFilter"_s);
    for (const QString& typed : {u"1"_s, u"12"_s}) {
        retype(partNumberFilter, typed);
        firstShownPartNumber(desk);
        QTRY_VERIFY(!desk.dialogs.shown.isEmpty());
    }
    QCOMPARE(messagesIn(desk.dialogs.shown),
             QStringList{storeRefusalMessage(StoreRefusal::LockedElsewhere)});

    holder.execute("ROLLBACK");
    const std::unique_ptr<RequestStore> check = makeRequestStore(m_log);
    check->open();
    RequestFilter typed;
    typed.partNumber = u"12"_s;
    const ListedRequests expected = check->list(typed);
    QVERIFY(expected.count() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(desk.model().rowCount(), expected.count(), 15000);
    QCOMPARE(firstShownPartNumber(desk),
             expected.value(0, expected.column(Schema::PartNumber)).asString());
    QCOMPARE(messagesIn(desk.dialogs.shown).size(), 1);
}

// A server that takes the connection and never answers: the window opens and says the server
// cannot be reached, instead of waiting for it.
void ServerFaultsTest::aServerThatNeverAnswersIsToldAtStart()
{
    CuttingProxy proxy(m_log);
    proxy.fallSilent();
    MainWindowFixture desk;
    desk.startOn(proxy.uri());
    QCOMPARE(desk.dialogs.shown.size(), 1);
    QVERIFY2(desk.dialogs.shown.first().startsWith(u"Нет связи с сервером базы данных."_s),
             qPrintable(desk.dialogs.shown.first()));
    QCOMPARE(desk.model().rowCount(), 0);
}

void ServerFaultsTest::aRefusalIsToldOnceAndNotAskedAgain_data()
{
    QTest::addColumn<QString>("refusingSql");
    QTest::addColumn<StoreRefusal>("refusal");
    QTest::addColumn<QString>("sortedBy");
    QTest::newRow("the right to read taken away")
        << u"REVOKE SELECT ON {table} FROM {role}"_s << StoreRefusal::NoRights << QString();
    QTest::newRow("the right to read taken away, the list sorted by name")
        << u"REVOKE SELECT ON {table} FROM {role}"_s << StoreRefusal::NoRights << Schema::Name;
    QTest::newRow("the table dropped")
        << u"DROP TABLE {table} CASCADE"_s << StoreRefusal::TableMissing << QString();
}

// Keystrokes and paints while the server refuses the table: one message naming the cause, no
// blank rows, and a handful of failed statements at most, counted by the server.
void ServerFaultsTest::aRefusalIsToldOnceAndNotAskedAgain()
{
    QFETCH(QString, refusingSql);
    QFETCH(StoreRefusal, refusal);
    QFETCH(QString, sortedBy);
    ServerConnection& administration = m_server->administration();
    const QString database = TestServer::databaseOf(m_log);
    const QString refusingUri = deskUri();
    const qint64 rolledBackBefore = rolledBackIn(administration, database);
    {
        MainWindowFixture desk;
        fillLog(desk);
        startShownOn(desk, refusingUri);
        if (!sortedBy.isEmpty())
            QVERIFY(desk.list().sortBy({sortedBy, false}));
        desk.dialogs.shown.clear();
        ServerConnection(m_log).execute(refusingSql.replace(u"{table}"_s, ServerColumns::table())
                                            .replace(u"{role}"_s, m_role)
                                            .toUtf8());

        auto* partNumberFilter = child<QLineEdit>(*desk.window, u"partNumberFilter"_s);
        for (const QString& typed : {u"1"_s, u"12"_s, u"1"_s, QString()}) {
            retype(partNumberFilter, typed);
            firstShownPartNumber(desk);
            QTRY_VERIFY(!desk.dialogs.shown.isEmpty());
            QTRY_COMPARE(desk.model().rowCount(), 0);
        }
        QCOMPARE(desk.dialogs.shown, QStringList{storeRefusalMessage(refusal)});

        // A save while the store holds back says why, not that the server is out of reach.
        if (refusal == StoreRefusal::NoRights) {
            RequestValues values;
            values.partNumber = u"NO-RIGHT"_s;
            values.statusIndex = 0;
            QCOMPARE(insertRequest(*desk.store, values, {}), WriteFailure::NoWriteRight);
        }
    }
    // The cases after this one start on a log of their own.
    m_log = m_server->createEmptyLog();
    // A backend's counts reach the statistics by the time it has ended.
    QTRY_COMPARE(connectionsOf(administration, m_role), 0);
    QTRY_VERIFY(rolledBackIn(administration, database) > rolledBackBefore);
    QVERIFY2(
        rolledBackIn(administration, database) - rolledBackBefore <= 5,
        qPrintable(QString::number(rolledBackIn(administration, database) - rolledBackBefore)));
}

// The server answered and refused the login: said once, without the password, and not as a
// network that is down.
void ServerFaultsTest::aWrongPasswordIsToldAsARefusedLogin()
{
    MainWindowFixture desk;
    desk.startOn(m_server->uriWithPassword(u"not-the-secret"_s));
    desk.window->show();
    QVERIFY(QTest::qWaitForWindowActive(desk.window.get()));
    QTRY_COMPARE(desk.dialogs.shown, QStringList{storeRefusalMessage(StoreRefusal::LoginRefused)});
    QVERIFY(!desk.dialogs.shown.first().contains(u"not-the-secret"_s));
    retype(child<QLineEdit>(*desk.window, u"partNumberFilter"_s), u"1"_s);
    QCOMPARE(desk.dialogs.shown.size(), 1);
    QCOMPARE(desk.model().rowCount(), 0);
}

void ServerFaultsTest::aTextTheServerCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a NUL") << QString::fromUtf8("before\0after NUL", 16);
    QTest::newRow("half a UTF-16 pair") << u"до "_s + QChar(0xD800) + u" после"_s;
}

// Pasted into the name, such a text is refused before anything is written, never cut; the
// editor stays open with it.
void ServerFaultsTest::aTextTheServerCannotHoldIsRefused()
{
    QFETCH(QString, name);
    MainWindowFixture desk;
    fillLog(desk);
    startShownOn(desk, m_log);
    desk.dialogs.shown.clear();

    bool keptOpen = false;
    desk.dialogs.modalScripts.append([&](QDialog& editor) {
        typeText(child<QLineEdit>(editor, u"partNumberEdit"_s), u"HOLD-1"_s);
        child<QLineEdit>(editor, u"nameEdit"_s)->setText(name);
        child<QPushButton>(editor, u"okButton"_s)->click();
        keptOpen = editor.isVisible() && child<QLineEdit>(editor, u"nameEdit"_s)->text() == name;
        editor.reject();
    });
    action(desk, u"addRequestAction"_s)->trigger();

    QVERIFY(keptOpen);
    QCOMPARE(messagesIn(desk.dialogs.shown),
             QStringList{u"Наименование: текст содержит символ, который сервер не хранит"_s});
    RequestFilter held;
    held.partNumber = u"HOLD-1"_s;
    const std::unique_ptr<RequestStore> check = makeRequestStore(m_log);
    check->open();
    QCOMPARE(check->list(held).count(), 0);
}

void ServerFaultsTest::aPasswordIsMaskedWhole_data()
{
    QTest::addColumn<QString>("connectionText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("'@' in the password, the host as libpq reads it")
        << u"postgresql://zakupki:pa@ssW0rdX@host/db"_s
        << u"could not translate host name \"ssW0rdX@host\" to address"_s
        << QStringList{u"pa@ssW0rdX"_s, u"ssW0rdX"_s};
    QTest::newRow("':' in the password")
        << u"postgresql://zakupki:pa:ss:W0rd@host/db"_s
        << u"password \"pa:ss:W0rd\" refused for zakupki"_s << QStringList{u"pa:ss:W0rd"_s};
    QTest::newRow("'%40' in the password") << u"postgres://zakupki:pa%40ssW0rd@host/db"_s
                                           << u"user zakupki, password pa@ssW0rd or pa%40ssW0rd"_s
                                           << QStringList{u"pa@ssW0rd"_s, u"pa%40ssW0rd"_s};
    QTest::newRow("a URI parameter")
        << u"postgresql://host/db?user=zakupki&password=s3cr%40t"_s
        << u"invalid password s3cr@t (s3cr%40t)"_s << QStringList{u"s3cr@t"_s, u"s3cr%40t"_s};
    QTest::newRow("a quoted keyword")
        << u"host=server password='se cr\\'et' dbname=db"_s
        << u"password se cr\\'et is not se cr'et"_s << QStringList{u"se cr\\'et"_s};
    QTest::newRow("an unquoted keyword") << u"host=server password=W0rd:@x dbname=db"_s
                                         << u"no: W0rd:@x"_s << QStringList{u"W0rd:@x"_s};
}

void ServerFaultsTest::aPasswordIsMaskedWhole()
{
    QFETCH(QString, connectionText);
    QFETCH(QString, message);
    QFETCH(QStringList, secrets);
    const QString masked = maskedMessage(message, passwordsIn(connectionText));
    for (const QString& secret : secrets)
        QVERIFY2(!masked.contains(secret), qPrintable(masked));
    QVERIFY(masked.contains(u"***"_s));
}

QTEST_MAIN(ServerFaultsTest)
#include "tst_serverfaults.moc"
