// Other desks' changes to a log on a PostgreSQL server, followed by a desk in batches: a statement
// changing many thousands of requests reaches every open desk in a few statements, a steady
// stream of changes shows as it goes on, an emptied table empties the list, and the editor's
// choice lists follow each change as if read afresh. One database serves the whole program,
// filled anew for each case.
#include "app/FilterPanel.h"
#include "store/RequestStore.h"
#include "store/choices/ChoiceList.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerStore.h"
#include "tests/support/Controls.h"
#include "tests/support/Fixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StoreCases.h"
#include "tests/support/server/TestServer.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough for a hundred thousand requests on a busy machine of two cores.
constexpr int BulkTimeoutMs = 60000;
// What a desk may send for one statement of another desk however many requests it changed: a
// statement a request would be thousands.
constexpr qint64 FewStatements = 40;

// Listed requests of a few customers, suppliers and currencies, the part numbers' search keys
// starting with the prefix.
QByteArray insertRequests(int count, const char* prefix)
{
    return QByteArray(R"(INSERT INTO "T1" ("Art", "ArtInd", "NameInd", "Who", "WhoInd", "Gde",
                                             "GdeInd", "Valuta", "Flag1")
                         SELECT 'P-' || n, ')") +
           prefix + R"(' || n, 'n', 'Клиент ' || n % 7, 'к', 'Склад ' || n % 5, 'с',
                                'cur' || n % 3, 0
                         FROM generate_series(1, )" +
           QByteArray::number(count) + ") AS n";
}

std::unique_ptr<ServerStore> openDesk(const QString& log)
{
    auto desk = std::make_unique<ServerStore>(log);
    desk->open();
    return desk;
}

// A desk whose search keys and choice lists are held.
std::unique_ptr<ServerStore> openReadDesk(const QString& log)
{
    std::unique_ptr<ServerStore> desk = openDesk(log);
    [&desk] { QTRY_VERIFY_WITH_TIMEOUT(!desk->isReadingInBackground(), BulkTimeoutMs); }();
    return desk;
}

ServerStore& serverStoreOf(const MainWindowFixture& fixture)
{
    return dynamic_cast<ServerStore&>(*fixture.store);
}

RequestFilter partNumberFilter(const QString& text)
{
    RequestFilter filter;
    filter.partNumber = text;
    return filter;
}

// The three lists as the desk offers them; fails when they were not held but read by statements.
QList<QStringList> heldChoices(ServerStore& desk)
{
    const qint64 statements = desk.statementCount();
    QList<QStringList> lists;
    for (ChoiceList list : AllChoiceLists)
        lists.append(desk.choiceTexts(list));
    if (desk.statementCount() != statements)
        return {};
    return lists;
}

// The three lists as the server's statements give them now.
QList<QStringList> freshChoices(const QString& log)
{
    const std::unique_ptr<ServerStore> fresh = openDesk(log);
    QList<QStringList> lists;
    for (ChoiceList list : AllChoiceLists)
        lists.append(fresh->choiceTexts(list));
    return lists;
}

} // namespace

class OtherDesksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void aBulkChangeReachesEveryDeskInAFewStatements_data();
    void aBulkChangeReachesEveryDeskInAFewStatements();
    void aSteadyStreamOfChangesShowsAsItGoesOn();
    void theListFollowsAStoreThatNeverFallsSilent();
    void anEmptiedTableEmptiesTheList();
    void theChoiceListsFollowAnotherDesksChange_data();
    void theChoiceListsFollowAnotherDesksChange();

private:
    std::optional<TestServer> m_server;
    QString m_log;
    std::unique_ptr<ServerConnection> m_otherDesk;
};

void OtherDesksTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!TestServer::checkAvailable())
        return;
    m_server.emplace();
    m_log = m_server->createEmptyLog();
    m_otherDesk = std::make_unique<ServerConnection>(m_log);
}

void OtherDesksTest::init()
{
    if (m_otherDesk)
        m_otherDesk->execute(R"(TRUNCATE "T1" RESTART IDENTITY)");
}

void OtherDesksTest::aBulkChangeReachesEveryDeskInAFewStatements_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("partNumber");
    QTest::addColumn<int>("listed");
    QTest::newRow("100 000 inserted") << insertRequests(100000, "new") << u"new"_s << 100000;
    QTest::newRow("10 000 deleted")
        << QByteArray(R"(DELETE FROM "T1" WHERE "Number" % 2 = 0)") << QString() << 10000;
    QTest::newRow("3 000 updated, each followed in place")
        << QByteArray(R"(UPDATE "T1" SET "ArtInd" = 'upd' || "Number", "Who" = 'Новый'
                         WHERE "Number" <= 3000)")
        << u"upd"_s << 3000;
}

// Two desks, a window and a store, list the requests as the statement left them, each having
// read them in a few statements, the search keys and the choice lists included.
void OtherDesksTest::aBulkChangeReachesEveryDeskInAFewStatements()
{
    QFETCH(QByteArray, change);
    QFETCH(QString, partNumber);
    QFETCH(int, listed);
    m_otherDesk->execute(insertRequests(20000, "old"));
    MainWindowFixture window;
    window.startOn(m_log);
    window.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.store->isReadingInBackground(), BulkTimeoutMs);
    const std::unique_ptr<ServerStore> store = openReadDesk(m_log);
    const qint64 windowStatements = serverStoreOf(window).statementCount();
    const qint64 storeStatements = store->statementCount();

    m_otherDesk->execute(change);
    const RequestFilter filter = partNumberFilter(partNumber);
    QTRY_COMPARE_WITH_TIMEOUT(store->list(filter).count(), listed, BulkTimeoutMs);
    typeText(child<QLineEdit>(*window.window, u"partNumberFilter"_s), partNumber);
    QTRY_COMPARE_WITH_TIMEOUT(window.model().rowCount(), listed, BulkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!store->isReadingInBackground(), BulkTimeoutMs);
    QCOMPARE(listedKeys(store->list(filter)), listedKeys(openDesk(m_log)->list(filter)));

    QCOMPARE(heldChoices(*store), freshChoices(m_log));
    QVERIFY2(store->statementCount() - storeStatements <= FewStatements,
             qPrintable(QString::number(store->statementCount() - storeStatements)));
    const qint64 sentByWindow = serverStoreOf(window).statementCount() - windowStatements;
    QVERIFY2(sentByWindow <= FewStatements, qPrintable(QString::number(sentByWindow)));
}

// Another desk adds a request every 20 ms, more often than the list would wait for a quiet
// moment: each request picked along the way is listed while the stream goes on.
void OtherDesksTest::aSteadyStreamOfChangesShowsAsItGoesOn()
{
    m_otherDesk->execute(insertRequests(50, "old"));
    MainWindowFixture window;
    window.startOn(m_log);
    QTRY_VERIFY(!window.store->isReadingInBackground());
    constexpr qint64 FirstAdded = 1000;
    qint64 added = 0;
    QTimer stream;
    stream.setInterval(20);
    connect(&stream, &QTimer::timeout, this, [&] {
        m_otherDesk->execute(R"(INSERT INTO "T1" ("Number", "ArtInd", "NameInd", "WhoInd",
                                "GdeInd", "Flag1") VALUES ($1, 's', 'n', 'к', 'с', 0))",
                             {QByteArray::number(FirstAdded + added)});
        ++added;
    });
    stream.start();
    for (int picked = 1; picked <= 3; ++picked) {
        QTRY_VERIFY(added >= picked * 25);
        const qint64 key = FirstAdded + added - 1;
        QTRY_VERIFY_WITH_TIMEOUT(listedKeys(window.model().listed()).contains(key), 10000);
    }
    stream.stop();
    QTRY_COMPARE(listedKeys(window.model().listed()), listedKeys(openDesk(m_log)->list({})));
}

// The store tells of a change every 20 ms, more often than the list waits for more: the list is
// read again all the same, with the request another desk added meanwhile.
void OtherDesksTest::theListFollowsAStoreThatNeverFallsSilent()
{
    m_otherDesk->execute(insertRequests(5, "old"));
    MainWindowFixture window;
    window.startOn(m_log);
    QTRY_VERIFY(!window.store->isReadingInBackground());
    QTimer telling;
    telling.setInterval(20);
    connect(&telling, &QTimer::timeout, window.store.get(), &RequestStore::changedElsewhere);
    telling.start();

    m_otherDesk->execute(insertRequests(1, "new"));
    QTRY_COMPARE(window.model().rowCount(), 6);
}

// TRUNCATE runs no row's trigger: its own word empties the list, whose next listing shows none of
// the requests that were, and the requests added after it alone.
void OtherDesksTest::anEmptiedTableEmptiesTheList()
{
    m_otherDesk->execute(insertRequests(13, "old"));
    MainWindowFixture window;
    window.startOn(m_log);
    QTRY_VERIFY(!window.store->isReadingInBackground());
    QCOMPARE(window.model().rowCount(), 13);

    m_otherDesk->execute(R"(TRUNCATE "T1")");
    QTRY_COMPARE(window.model().rowCount(), 0);
    QVERIFY(window.list().refresh());
    QCOMPARE(window.model().rowCount(), 0);

    m_otherDesk->execute(insertRequests(2, "after"));
    const QList<qint64> after = listedKeys(openDesk(m_log)->list({}));
    QCOMPARE(after.size(), 2);
    QTRY_COMPARE(listedKeys(window.model().listed()), after);
    QTRY_VERIFY(!window.store->isReadingInBackground());
    QCOMPARE(heldChoices(serverStoreOf(window)), freshChoices(m_log));
}

void OtherDesksTest::theChoiceListsFollowAnotherDesksChange_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::newRow("a new customer, supplier and currency")
        << QByteArray(R"(INSERT INTO "T1" ("Who", "Gde", "Valuta")
                         VALUES ('Сидоров', 'Базар', 'EUR'))");
    QTest::newRow("a request of no choices")
        << QByteArray(R"(INSERT INTO "T1" ("Art") VALUES ('X'))");
    QTest::newRow("the last holder of a customer takes another")
        << QByteArray(R"(UPDATE "T1" SET "Who" = 'Иванов' WHERE "Who" = 'Петров')");
    QTest::newRow("a supplier emptied everywhere") << QByteArray(R"(UPDATE "T1" SET "Gde" = NULL)");
    QTest::newRow("an empty text, which is offered") << QByteArray(R"(UPDATE "T1" SET "Gde" = '')");
    QTest::newRow("another column alone") << QByteArray(R"(UPDATE "T1" SET "Srok" = 'завтра')");
    QTest::newRow("a key changed") << QByteArray(R"(UPDATE "T1" SET "Number" = 100
                                                  WHERE "Valuta" = 'USD')");
    QTest::newRow("the last holder of a currency deleted")
        << QByteArray(R"(DELETE FROM "T1" WHERE "Valuta" = 'USD')");
    QTest::newRow("every request deleted") << QByteArray(R"(DELETE FROM "T1")");
}

// The lists held move their counts from each changed request's values before to those after,
// and offer what the server's statements would offer, without a statement.
void OtherDesksTest::theChoiceListsFollowAnotherDesksChange()
{
    QFETCH(QByteArray, change);
    m_otherDesk->execute(R"(INSERT INTO "T1" ("Who", "Gde", "Valuta") VALUES
                            ('Иванов', 'Склад', 'руб'), ('Петров', 'Склад', 'USD'),
                            ('Иванов', NULL, 'руб'))");
    const std::unique_ptr<ServerStore> desk = openReadDesk(m_log);
    const QList<QStringList> before = heldChoices(*desk);
    QCOMPARE(before, freshChoices(m_log));
    QSignalSpy followed(desk.get(), &RequestStore::changedElsewhere);

    m_otherDesk->execute(change);
    QTRY_VERIFY(!followed.isEmpty());
    QCOMPARE(heldChoices(*desk), freshChoices(m_log));
}

QTEST_MAIN(OtherDesksTest)
#include "tst_otherdesks.moc"
