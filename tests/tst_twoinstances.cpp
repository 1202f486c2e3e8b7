// The program started twice on one db: the window of one copy and the request store of the other,
// each with its own connection, which SQLite locks against each other as it locks two processes.
// A copy whose list is idle must not keep the other from writing; a copy that finds the file
// held must say so in time and lose nothing.
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "common/WriteFailureMessages.h"
#include "editor/RequestEditor.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "tests/support/Controls.h"
#include "tests/support/FileHolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StoreCases.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

enum class Operation { Insert, Update, Delete };
Q_DECLARE_METATYPE(Operation)

// What the other copy did to request 3, the newest, which the window lists as current.
enum class OtherChange { Nothing, ChangedIt, DeletedIt, ReplacedIt, ChangedAnother };
Q_DECLARE_METATYPE(OtherChange)
enum class Command { Delete, Edit, Copy };
Q_DECLARE_METATYPE(Command)

namespace {

// The second copy of the program: a request store of its own on ./db.
struct OtherCopy {
    std::unique_ptr<RequestStore> store = makeRequestStore();
};

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;
const QString DeleteFailed = u"Ошибка удаления данных из БД!"_s;
const QString ReadFailed = u"Ошибка чтения данных из БД!"_s;
const QString ListedAfresh =
    u"Запрос изменён или удалён в другой копии программы; список обновлён."_s;
const QString NotWritten =
    u"Запрос изменён или удалён в другой копии программы; изменения не записаны."_s;
// A statement that finds the file held waits the connection's busy timeout once, then fails;
// much longer than that is a hang, not a slow machine.
constexpr qint64 BusyTimeoutMs = 2000;
constexpr qint64 MarginMs = 1500;

bool withinBusyTimeouts(qint64 elapsed, int timeouts)
{
    return elapsed >= 0 && elapsed < timeouts * BusyTimeoutMs + MarginMs;
}

WriteFailure perform(RequestStore& store, Operation operation)
{
    switch (operation) {
    case Operation::Insert:
        return insertRequest(store, typedRequest(u"B1"_s));
    case Operation::Update:
        return updateRequest(store, typedRequest(u"B1"_s), ListedRequest{2, {}, {}});
    case Operation::Delete:
        return deleteRequest(store, ListedRequest{2, {}, {}});
    }
    return WriteFailure::None;
}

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
    insertRequests({Request().with(&Request::partNumber, u"A1"_s),
                    Request().with(&Request::partNumber, u"A2"_s),
                    Request().with(&Request::partNumber, u"A3"_s)});
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
}

// The part numbers the grid shows, read as it draws them.
QStringList listedArts(const MainWindowFixture& fixture)
{
    const RequestListModel& model = *child<RequestListModel>(*fixture.window, u"model"_s);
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

RequestEditor& editorOf(QDialog& window)
{
    return static_cast<RequestEditor&>(window);
}

// Deleting the newest request and adding one gives the new one the old one's key.
void change(RequestStore& other, OtherChange change)
{
    switch (change) {
    case OtherChange::Nothing:
        return;
    case OtherChange::ChangedIt:
        QCOMPARE(updateRequest(other, typedRequest(u"B3"_s), ListedRequest{3, {}, {}}),
                 WriteFailure::None);
        return;
    case OtherChange::DeletedIt:
        QCOMPARE(deleteRequest(other, ListedRequest{3, {}, {}}), WriteFailure::None);
        return;
    case OtherChange::ReplacedIt:
        QCOMPARE(deleteRequest(other, ListedRequest{3, {}, {}}), WriteFailure::None);
        QCOMPARE(insertRequest(other, typedRequest(u"B3"_s)), WriteFailure::None);
        QCOMPARE(scalar(u"select Number from T1 where Art = 'B3'"_s).toLongLong(), 3);
        return;
    case OtherChange::ChangedAnother:
        QCOMPARE(updateRequest(other, typedRequest(u"B1"_s), ListedRequest{1, {}, {}}),
                 WriteFailure::None);
        return;
    }
}

// Lets another program act the moment this copy's next statement of a kind is done, before this
// copy's next statement.
class AfterNextStatement
{
public:
    AfterNextStatement(sqlite3* database, QByteArray sqlStart, std::function<void()> action)
        : m_database(database), m_sqlStart(std::move(sqlStart)), m_action(std::move(action))
    {
        sqlite3_trace_v2(database, SQLITE_TRACE_PROFILE, &AfterNextStatement::statementDone, this);
    }
    ~AfterNextStatement() { sqlite3_trace_v2(m_database, 0, nullptr, nullptr); }
    AfterNextStatement(const AfterNextStatement&) = delete;
    AfterNextStatement& operator=(const AfterNextStatement&) = delete;

private:
    static int statementDone(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<AfterNextStatement*>(context);
        const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        if (self->m_action && sql.startsWith(self->m_sqlStart))
            std::exchange(self->m_action, nullptr)();
        return 0;
    }

    sqlite3* m_database;
    QByteArray m_sqlStart;
    std::function<void()> m_action;
};

struct OtherChangeCase {
    const char* name;
    OtherChange change;
    QString storedAfter; // the part numbers stored once the other copy is done
    bool leftItAlone;
};

QList<OtherChangeCase> otherChanges()
{
    return {
        {"changed it", OtherChange::ChangedIt, u"A1,A2,B3"_s, false},
        {"deleted it", OtherChange::DeletedIt, u"A1,A2"_s, false},
        {"replaced it under its key", OtherChange::ReplacedIt, u"A1,A2,B3"_s, false},
        {"changed another request", OtherChange::ChangedAnother, u"B1,A2,A3"_s, true},
    };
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
    void committedSaveClosesTheEditorWhenTheFileIsTaken();
    void editorSaveOverARequestDeletedAtTheLastMoment();
    void commandOnARequestTheOtherCopyChanged_data();
    void commandOnARequestTheOtherCopyChanged();
    void editorSaveOverARequestTheOtherCopyChanged_data();
    void editorSaveOverARequestTheOtherCopyChanged();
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
    QCOMPARE(perform(*other.store, operation), WriteFailure::None);
    QCOMPARE(storedArts(), listedAfter.join(u','));

    child<RadioGroup>(*fixture.window, u"statusFilter"_s)
        ->setItemIndex(0); // every status: the list's next query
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
    FileHolder holder;
    QVERIFY(holder.hold(hold));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!writeSucceeded(deleteRequest(*fixture.store, ListedRequest{2, {}, {}})));
    QVERIFY2(withinBusyTimeouts(timer.elapsed(), 1), qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(fixture.dialogs.shown, QStringList{DeleteFailed});

    // A request reported as not deleted is still listed, wherever the other program's file
    // lets the list be read.
    timer.restart();
    QCOMPARE(fixture.window->selectRequests(), readable);
    QVERIFY2(withinBusyTimeouts(timer.elapsed(), 1), qPrintable(QString::number(timer.elapsed())));
    if (readable)
        QCOMPARE(listedArts(fixture), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
    holder.release();
    QVERIFY(fixture.window->selectRequests());
    QCOMPARE(listedArts(fixture), released);

    // The idle window holds nothing the other copy waits for, and its own next delete lands.
    OtherCopy other;
    QCOMPARE(insertRequest(*other.store, typedRequest(u"B1"_s)), WriteFailure::None);
    QVERIFY(writeSucceeded(deleteRequest(*fixture.store, ListedRequest{2, {}, {}})));
    released.removeOne(u"A2"_s);
    released.append(u"B1"_s);
    QCOMPARE(storedArts(), released.join(u','));
    QVERIFY(fixture.window->selectRequests());
    QCOMPARE(listedArts(fixture), released);
    QVERIFY(!fixture.fileStore().transaction.isActive());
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
    FileHolder holder;
    OtherCopy other;
    qint64 okMs = -1;
    bool keptOpen = false;
    bool otherSavedMeanwhile = false;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
        child<QLineEdit>(editor, u"nameEdit"_s)->setText(u"Фильтр МАСЛЯНЫЙ"_s);
        if (!holder.hold(hold))
            return;
        QElapsedTimer timer;
        timer.start();
        child<QPushButton>(editor, u"okButton"_s)->click();
        okMs = timer.elapsed();
        keptOpen = window.isVisible() &&
                   child<QLineEdit>(editor, u"partNumberEdit"_s)->text() == u"W712"_s;
        holder.release();
        // While the user looks at the message, the other copy saves.
        otherSavedMeanwhile =
            insertRequest(*other.store, typedRequest(u"B1"_s)) == WriteFailure::None;
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    // OK writes, then reopens the list, which waits as well when the file cannot be read.
    QVERIFY2(withinBusyTimeouts(okMs, readable ? 1 : 2), qPrintable(QString::number(okMs)));
    QVERIFY(keptOpen);
    // A list that cannot be reopened adds an error of its own.
    QCOMPARE(fixture.dialogs.shown.mid(0, 2),
             (QStringList{u"window: Добавление записи "_s, WriteFailed}));
    QCOMPARE(scalar(u"select count(*) from T1 where Art = 'W712'"_s).toLongLong(), 1);
    QVERIFY(otherSavedMeanwhile);
    QCOMPARE(storedArts(), (released + QStringList{u"B1"_s, u"W712"_s}).join(u','));
    QCOMPARE(listedArts(fixture).join(u','), storedArts());
    QVERIFY(!fixture.fileStore().transaction.isActive());
}

// The request is saved; the list cannot be read just after, since another program has taken the
// file. The editor closes as after any save and the list's failure is reported on its own: an
// editor left open would save the request again at the next OK.
void TestTwoInstances::committedSaveClosesTheEditorWhenTheFileIsTaken()
{
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    FileHolder holder;
    bool closed = false;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        child<QLineEdit>(window, u"partNumberEdit"_s)->setText(u"W712"_s);
        const AfterNextStatement takeTheFile(fixture.fileStore().connection.handle(), "COMMIT",
                                             [&holder] { holder.hold("begin exclusive"); });
        child<QPushButton>(window, u"okButton"_s)->click();
        closed = !window.isVisible();
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QVERIFY(closed);
    QCOMPARE(fixture.dialogs.shown,
             (QStringList{u"window: Добавление записи "_s, u"Ошибка обновления списка!"_s}));
    holder.release();
    QCOMPARE(storedArts(), u"A1,A2,A3,W712"_s);
    QVERIFY(fixture.window->selectRequests());
    QCOMPARE(listedArts(fixture).join(u','), storedArts());
}

// OK reads request 3 again and finds it as listed; the other copy tries to delete it just then,
// before the update. The read and the update are one transaction, so the other copy finds the
// file held and its delete fails: what the user saw is what is overwritten.
void TestTwoInstances::editorSaveOverARequestDeletedAtTheLastMoment()
{
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    OtherCopy other;
    bool closed = false;
    std::optional<WriteFailure> otherDeleted;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
        const AfterNextStatement deleteIt(fixture.fileStore().connection.handle(), "select", [&] {
            otherDeleted = deleteRequest(*other.store, ListedRequest{3, {}, {}});
        });
        child<QPushButton>(editor, u"okButton"_s)->click();
        closed = !window.isVisible();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QVERIFY(closed);
    QCOMPARE(otherDeleted, std::optional(WriteFailure::DeleteFailed));
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    QCOMPARE(storedArts(), u"A1,A2,W712"_s);
    QCOMPARE(listedArts(fixture), (QStringList{u"A1"_s, u"A2"_s, u"W712"_s}));
}

void TestTwoInstances::commandOnARequestTheOtherCopyChanged_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<OtherChange>("otherChange");
    QTest::addColumn<QString>("storedAfterOther");
    QTest::addColumn<QString>("storedAfterCommand"); // empty: the command must not go on
    const QList<std::tuple<const char*, Command, QString>> commands = {
        {"delete", Command::Delete, u"B1,A2"_s},
        {"edit", Command::Edit, u"B1,A2,A3"_s},
        {"copy", Command::Copy, u"B1,A2,A3,A3"_s},
    };
    for (const auto& [name, command, storedWhenDone] : commands) {
        for (const OtherChangeCase& other : otherChanges()) {
            QTest::addRow("%s, other copy %s", name, other.name)
                << command << other.change << other.storedAfter
                << (other.leftItAlone ? storedWhenDone : QString());
        }
    }
}

// The window shows request 3 as current; the other copy then changes the table. A command on
// request 3 acts on it only when the other copy left it alone, and otherwise shows the list
// afresh with the cursor still on request 3 where it is still listed.
void TestTwoInstances::commandOnARequestTheOtherCopyChanged()
{
    QFETCH(Command, command);
    QFETCH(OtherChange, otherChange);
    QFETCH(QString, storedAfterOther);
    QFETCH(QString, storedAfterCommand);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    QCOMPARE(fixture.currentPosition(), 3);
    QCOMPARE(listedArts(fixture), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
    OtherCopy other;
    change(*other.store, otherChange);
    QCOMPARE(storedArts(), storedAfterOther);
    fixture.dialogs.questionAnswers = {true};
    fixture.dialogs.modalScripts.append(
        [](QDialog& window) { child<QPushButton>(window, u"okButton"_s)->click(); });

    QAction* action =
        command == Command::Delete ? child<QAction>(*fixture.window, u"deleteRequestAction"_s)
        : command == Command::Edit ? child<QAction>(*fixture.window, u"editRequestAction"_s)
                                   : child<QAction>(*fixture.window, u"copyRequestAction"_s);
    action->trigger();
    if (storedAfterCommand.isEmpty()) {
        QCOMPARE(fixture.dialogs.shown, QStringList{ListedAfresh});
        QCOMPARE(storedArts(), storedAfterOther);
        QCOMPARE(listedArts(fixture).join(u','), storedAfterOther);
        const bool stillListed = otherChange != OtherChange::DeletedIt;
        QCOMPARE(fixture.currentValue(u"Number"_s).asInteger(), stillListed ? 3 : 2);
    } else {
        QCOMPARE(fixture.dialogs.shown.size(), 1);
        QVERIFY(fixture.dialogs.shown[0].startsWith(command == Command::Delete ? u"question: "_s
                                                                               : u"window: "_s));
        QCOMPARE(storedArts(), storedAfterCommand);
    }
}

void TestTwoInstances::editorSaveOverARequestTheOtherCopyChanged_data()
{
    QTest::addColumn<OtherChange>("otherChange");
    QTest::addColumn<QString>("storedAfterOther");
    QTest::addColumn<bool>("stillAsListed");
    for (const OtherChangeCase& other : otherChanges())
        QTest::newRow(other.name) << other.change << other.storedAfter << other.leftItAlone;
}

// The other copy changes the table while the editor is open on request 3: OK writes over
// request 3 only when the other copy left it alone, and otherwise keeps what was typed.
void TestTwoInstances::editorSaveOverARequestTheOtherCopyChanged()
{
    QFETCH(OtherChange, otherChange);
    QFETCH(QString, storedAfterOther);
    QFETCH(bool, stillAsListed);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    OtherCopy other;
    bool keptOpen = false;
    QString takenOver;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        takenOver = child<QLineEdit>(editor, u"partNumberEdit"_s)->text();
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
        change(*other.store, otherChange);
        child<QPushButton>(editor, u"okButton"_s)->click();
        keptOpen = window.isVisible() &&
                   child<QLineEdit>(editor, u"partNumberEdit"_s)->text() == u"W712"_s;
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(takenOver, u"A3"_s);
    if (stillAsListed) {
        QVERIFY(!keptOpen);
        QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
        QCOMPARE(storedArts(), storedAfterOther.replace(u"A3"_s, u"W712"_s));
    } else {
        QVERIFY(keptOpen);
        QCOMPARE(fixture.dialogs.shown,
                 (QStringList{u"window: Редактирование записи "_s, NotWritten}));
        QCOMPARE(storedArts(), storedAfterOther);
    }
}

QTEST_MAIN(TestTwoInstances)

#include "tst_twoinstances.moc"
