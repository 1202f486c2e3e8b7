// The program started twice on one db: the window of one copy and the data module of the other,
// each with its own connection, which SQLite locks against each other as it locks two processes.
// A copy whose list is idle must not keep the other from writing; a copy that finds the file
// held must say so in time and lose nothing.
#include "MainWindowFixture.h"
#include "RadioGroup.h"
#include "RecordingDataModule.h"
#include "RequestModel.h"
#include "Requests.h"
#include "TFmEdit.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

enum class Operation { Insert, Update, Delete };
Q_DECLARE_METATYPE(Operation)

namespace {

// The second copy of the program: a data module of its own on ./db.
using OtherCopy = RecordingDataModule;

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;
const QString DeleteFailed = u"Ошибка удаления данных из БД!"_s;
const QString ReadFailed = u"Ошибка чтения данных из БД!"_s;
// A statement that finds the file held waits the connection's busy timeout once, then fails;
// much longer than that is a hang, not a slow machine.
constexpr qint64 BusyTimeoutMs = 2000;
constexpr qint64 MarginMs = 1500;

bool withinBusyTimeouts(qint64 elapsed, int timeouts)
{
    return elapsed >= 0 && elapsed < timeouts * BusyTimeoutMs + MarginMs;
}

RequestValues request(const QString& art)
{
    RequestValues values;
    values.Art = art;
    values.Name = u"Фильтр"_s;
    values.StatusIndex = 0;
    return values;
}

bool perform(Tdm1& dm, Operation operation)
{
    switch (operation) {
    case Operation::Insert:
        return InsertRequest(dm, request(u"B1"_s));
    case Operation::Update:
        return UpdateRequest(dm, request(u"B1"_s), 2);
    case Operation::Delete:
        return DeleteRequest(dm, 2);
    }
    return false;
}

// Another program on ./db that holds it in a transaction until released: one that is saving
// (BEGIN IMMEDIATE: others may still read), one that has taken the file for itself (BEGIN
// EXCLUSIVE: others may not even read), or one in the middle of a read.
class Holder
{
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() { release(); }

    bool hold(const QByteArray& statements)
    {
        return sqlite3_open("db", &m_database) == SQLITE_OK &&
               sqlite3_exec(m_database, statements.constData(), nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    }

    // Commits what it holds, then lets go of the file.
    void release()
    {
        if (m_database)
            sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_database);
        m_database = nullptr;
    }

private:
    sqlite3* m_database = nullptr;
};

void addHolders()
{
    QTest::addColumn<QByteArray>("hold");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("released"); // the requests once the holder has let go

    // The saving holders add request 4, "H4", which their release commits.
    const QByteArray insert =
        "; insert into T1 (Art, ArtInd, Name, NameInd, Who, WhoInd, Gde, GdeInd, Flag1) "
        "values ('H4', 'h4', '', '', '', '', '', '', 0)";
    const QStringList three = {u"A1"_s, u"A2"_s, u"A3"_s};
    QTest::newRow("other saving") << "begin immediate" + insert << true
                                  << three + QStringList{u"H4"_s};
    QTest::newRow("other holding the file")
        << "begin exclusive" + insert << false << three + QStringList{u"H4"_s};
    QTest::newRow("other reading") << QByteArray("begin; select count(*) from T1") << true << three;
}

// Requests 1 to 3, all listed under the window's first status filter.
void startWithThreeRequests(MainWindowFixture& fixture)
{
    createRequestTable();
    insertRequests({Request().with(&Request::art, u"A1"_s), Request().with(&Request::art, u"A2"_s),
                    Request().with(&Request::art, u"A3"_s)});
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
}

// The part numbers the grid shows, read as it draws them.
QStringList listedArts(const MainWindowFixture& fixture)
{
    const RequestModel& model = *fixture.window->ds1;
    int artColumn = 0;
    while (model.columns().at(artColumn).fieldName != u"Art"_s)
        ++artColumn;
    QStringList arts;
    for (int row = 0; row < model.rowCount(); ++row)
        arts.append(model.index(row, artColumn).data().toString());
    return arts;
}

QString storedArts()
{
    return scalar(u"select group_concat(Art, ',') from (select Art from T1 order by Number)"_s)
        .toString();
}

TFmEdit& editorOf(QDialog& window)
{
    return static_cast<TFmEdit&>(window);
}

} // namespace

class TestTwoInstances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeBesideAnIdleList_data();
    void writeBesideAnIdleList();
    void deleteWhileTheFileIsHeld_data();
    void deleteWhileTheFileIsHeld();
    void editorSaveWhileTheFileIsHeld_data();
    void editorSaveWhileTheFileIsHeld();
};

void TestTwoInstances::writeBesideAnIdleList_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("listedAfter");

    QTest::newRow("insert") << Operation::Insert << QStringList{u"A1"_s, u"A2"_s, u"A3"_s, u"B1"_s};
    QTest::newRow("update") << Operation::Update << QStringList{u"A1"_s, u"B1"_s, u"A3"_s};
    QTest::newRow("delete") << Operation::Delete << QStringList{u"A1"_s, u"A3"_s};
}

void TestTwoInstances::writeBesideAnIdleList()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, listedAfter);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    QCOMPARE(listedArts(fixture), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
    OtherCopy other;

    // Were the idle list holding its read, the other copy's commit would time out and fail.
    QVERIFY(perform(other.dm, operation));
    QCOMPARE(other.notifier.shown, QStringList());
    QCOMPARE(storedArts(), listedAfter.join(u','));

    fixture.window->rgStatus->setItemIndex(0); // every status: the list's next query
    QCOMPARE(listedArts(fixture), listedAfter);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestTwoInstances::deleteWhileTheFileIsHeld_data()
{
    addHolders();
}

void TestTwoInstances::deleteWhileTheFileIsHeld()
{
    QFETCH(QByteArray, hold);
    QFETCH(bool, readable);
    QFETCH(QStringList, released);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    Holder holder;
    QVERIFY(holder.hold(hold));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!DeleteRequest(*fixture.dm, 2));
    QVERIFY2(withinBusyTimeouts(timer.elapsed(), 1), qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(fixture.dialogs.shown, QStringList{DeleteFailed});

    // A request reported as not deleted is still listed, wherever the other program's file
    // lets the list be read.
    timer.restart();
    QCOMPARE(fixture.window->SelectRequests(), readable);
    QVERIFY2(withinBusyTimeouts(timer.elapsed(), 1), qPrintable(QString::number(timer.elapsed())));
    if (readable)
        QCOMPARE(listedArts(fixture), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
    holder.release();
    QVERIFY(fixture.window->SelectRequests());
    QCOMPARE(listedArts(fixture), released);

    // The idle window holds nothing the other copy waits for, and its own next delete lands.
    OtherCopy other;
    QVERIFY(InsertRequest(other.dm, request(u"B1"_s)));
    QCOMPARE(other.notifier.shown, QStringList());
    QVERIFY(DeleteRequest(*fixture.dm, 2));
    released.removeOne(u"A2"_s);
    released.append(u"B1"_s);
    QCOMPARE(storedArts(), released.join(u','));
    QVERIFY(fixture.window->SelectRequests());
    QCOMPARE(listedArts(fixture), released);
    QVERIFY(!fixture.dm->T1.isActive());
    QCOMPARE(fixture.dialogs.shown,
             readable ? QStringList{DeleteFailed} : (QStringList{DeleteFailed, ReadFailed}));
}

void TestTwoInstances::editorSaveWhileTheFileIsHeld_data()
{
    addHolders();
}

// The user presses OK while the other program holds the file, is told, keeps the editor open
// and presses OK again once the file is free: the request is saved once.
void TestTwoInstances::editorSaveWhileTheFileIsHeld()
{
    QFETCH(QByteArray, hold);
    QFETCH(bool, readable);
    QFETCH(QStringList, released);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    Holder holder;
    OtherCopy other;
    qint64 okMs = -1;
    bool keptOpen = false;
    bool otherSavedMeanwhile = false;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        TFmEdit& editor = editorOf(window);
        editor.edArt->setText(u"W712"_s);
        editor.edName->setText(u"Фильтр МАСЛЯНЫЙ"_s);
        if (!holder.hold(hold))
            return;
        QElapsedTimer timer;
        timer.start();
        editor.btnOk->click();
        okMs = timer.elapsed();
        keptOpen = window.isVisible() && editor.edArt->text() == u"W712"_s;
        holder.release();
        // While the user looks at the message, the other copy saves.
        otherSavedMeanwhile = InsertRequest(other.dm, request(u"B1"_s));
        editor.btnOk->click();
    });

    fixture.window->mAdd->trigger();
    // OK writes, then reopens the list, which waits as well when the file cannot be read.
    QVERIFY2(withinBusyTimeouts(okMs, readable ? 1 : 2), qPrintable(QString::number(okMs)));
    QVERIFY(keptOpen);
    // A list that cannot be reopened adds an error of its own.
    QCOMPARE(fixture.dialogs.shown.mid(0, 2),
             (QStringList{u"window: Добавление записи "_s, WriteFailed}));
    QCOMPARE(scalar(u"select count(*) from T1 where Art = 'W712'"_s).toLongLong(), 1);
    QVERIFY(otherSavedMeanwhile);
    QCOMPARE(other.notifier.shown, QStringList());
    QCOMPARE(storedArts(), (released + QStringList{u"B1"_s, u"W712"_s}).join(u','));
    QCOMPARE(listedArts(fixture).join(u','), storedArts());
    QVERIFY(!fixture.dm->T1.isActive());
}

QTEST_MAIN(TestTwoInstances)

#include "tst_twoinstances.moc"
