// Another program holding the request file: reads made for painting try once, the rows they could
// not read show empty for now and are filled in once the file is free, and the window keeps
// responding throughout; a command waits for the file once and does nothing with a request it
// could not read.
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "store/file/Connection.h"
#include "tests/support/Controls.h"
#include "tests/support/FileHolder.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Requests = 3000;
// Rows painted at once: far more than the rows the program keeps read.
constexpr int PaintedRows = 1000;
// A read that waited for the file would wait out the whole busy timeout: a repaint shorter than
// one timeout has waited for no row, however busy the machine is.
constexpr qint64 NoFreezeMs = Connection::BusyTimeoutMs;

void insertLongList()
{
    execSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < "_s +
            QString::number(Requests) +
            u") insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,"
            u"PriceP,Srok,DateP,DateZ,Flag1) select 'A'||i,'a'||i,'N'||i,'n'||i,'','','','','',"
            u"i,i,'','2011-03-05','2011-03-05',i % 5 from n"_s);
}

// Counts the statements of a connection that found the file held and waited for it: SQLite asks
// the busy handler first with a count of 0 for each. This handler gives up at once, where the
// program's own waits out the busy timeout, so that the test does not sit out every wait.
class BusyWaits
{
public:
    explicit BusyWaits(sqlite3* database) : m_database(database)
    {
        sqlite3_busy_handler(m_database, &BusyWaits::busy, this);
    }
    BusyWaits(const BusyWaits&) = delete;
    BusyWaits& operator=(const BusyWaits&) = delete;
    ~BusyWaits() { sqlite3_busy_timeout(m_database, Connection::BusyTimeoutMs); }

    int count() const { return m_count; }

private:
    static int busy(void* self, int calls)
    {
        if (calls == 0)
            ++static_cast<BusyWaits*>(self)->m_count;
        return 0;
    }

    sqlite3* m_database;
    int m_count = 0;
};

int columnOf(const RequestListModel& model, const QString& fieldName)
{
    for (int column = 0; column < model.columns().size(); ++column)
        if (model.columns().at(column).fieldName == fieldName)
            return column;
    return -1;
}

// The window on the long list with highlighting on, its grid tall enough to paint PaintedRows
// rows at once, scrolled to the first row (the list starts at its last one, so the first rows
// have not been read).
void startWithTallGrid(MainWindowFixture& fixture)
{
    createRequestTable();
    insertLongList();
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(1);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    fixture.window->resize(fixture.window->width(), PaintedRows + 400);
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    QVERIFY(fixture.window->highlighting().on);
    grid->scrollToTop();
    QVERIFY(grid->rowAt(grid->viewport()->height() - 1) + 1 >= PaintedRows);
}

// The window on the long list, every status listed, the cursor on the first request: the list
// starts on its last, and with the window not shown no request has been read yet.
void startOnAnUnreadRequest(MainWindowFixture& fixture)
{
    createRequestTable();
    insertLongList();
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    fixture.moveCursorTo(1);
}

} // namespace

class TestLocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintingDoesNotWaitForAHeldFile();
    void rowsLeftUnreadFillInOnceTheFileIsFree();
    void commandsStillWaitForTheFile();
    void commandsDoNothingWithARequestTheyCannotRead_data();
    void commandsDoNothingWithARequestTheyCannotRead();
    void exportOfRowsThatCannotBeReadWritesNoFile();
};

void TestLocks::paintingDoesNotWaitForAHeldFile()
{
    MainWindowFixture fixture;
    startWithTallGrid(fixture);
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const int artColumn = columnOf(*child<RequestListModel>(*fixture.window, u"model"_s), u"Art"_s);
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));

    QElapsedTimer repaint;
    repaint.start();
    grid->viewport()->repaint();
    const qint64 elapsed = repaint.elapsed();
    QVERIFY2(elapsed < NoFreezeMs, qPrintable(QString::number(elapsed) + u" ms"_s));
    for (int row : {0, PaintedRows / 2, PaintedRows - 1})
        QCOMPARE(grid->model()->index(row, artColumn).data().toString(), QString());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestLocks::rowsLeftUnreadFillInOnceTheFileIsFree()
{
    MainWindowFixture fixture;
    startWithTallGrid(fixture);
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const int artColumn = columnOf(*child<RequestListModel>(*fixture.window, u"model"_s), u"Art"_s);
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));
    grid->viewport()->repaint();
    QSignalSpy repaintsAsked(grid->model(), &QAbstractItemModel::dataChanged);
    // Still held when the program looks again: it keeps looking.
    QVERIFY(repaintsAsked.wait());
    QCOMPARE(grid->model()->index(0, artColumn).data().toString(), QString());

    holder.release();
    repaintsAsked.clear();
    QVERIFY(repaintsAsked.wait());
    QTRY_COMPARE(grid->model()->index(0, artColumn).data().toString(), u"A1"_s);
    QCOMPARE(grid->model()->index(PaintedRows - 1, artColumn).data().toString(),
             u"A"_s + QString::number(PaintedRows));
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// A command reads the current request as it always did, even right after a paint found the file
// held: it waits for the file as long as any other statement does, and gets the request once the
// other program lets go within that time.
void TestLocks::commandsStillWaitForTheFile()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    fixture.moveCursorTo(1);
    const QModelIndex firstArt =
        child<RequestListModel>(*fixture.window, u"model"_s)
            ->index(0, columnOf(*child<RequestListModel>(*fixture.window, u"model"_s), u"Art"_s));
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));
    QCOMPARE(firstArt.data().toString(), QString());

    std::thread otherProgram([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.release();
    });
    const QString partNumber = fixture.currentValue(u"Art"_s).asString();
    otherProgram.join();
    QCOMPARE(partNumber, u"A1"_s);
}

void TestLocks::commandsDoNothingWithARequestTheyCannotRead_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("readBefore");
    for (const char* action :
         {"copyReplyLineAction", "copyPartNumberAndNameAction", "copyPartNumberAction",
          "editRequestAction", "copyRequestAction", "deleteRequestAction"})
        QTest::newRow(action) << QString::fromLatin1(action) << false;
    // The grid has read the request, but the record commands read it again before they act.
    for (const char* action : {"editRequestAction", "copyRequestAction", "deleteRequestAction"})
        QTest::addRow("%s, read before", action) << QString::fromLatin1(action) << true;
}

// The copies leave the clipboard as it was, the record commands open no editor and ask nothing;
// each says the request could not be read after one wait for the file, not one per column.
void TestLocks::commandsDoNothingWithARequestTheyCannotRead()
{
    QFETCH(QString, action);
    QFETCH(bool, readBefore);
    MainWindowFixture fixture;
    startOnAnUnreadRequest(fixture);
    if (readBefore)
        QCOMPARE(fixture.currentValue(u"Art"_s).asString(), u"A1"_s);
    QGuiApplication::clipboard()->setText(u"before"_s);
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));
    BusyWaits waits(fixture.fileStore().connection.handle());

    child<QAction>(*fixture.window, action)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"Ошибка чтения данных из БД!"_s});
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(waits.count(), 1);
    holder.release();
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), Requests);
}

// The export stops at the first row it cannot read, after one wait for the file, and says so;
// no file with blanks for the rows it could not read appears.
void TestLocks::exportOfRowsThatCannotBeReadWritesNoFile()
{
    MainWindowFixture fixture;
    startOnAnUnreadRequest(fixture);
    const QString path = fixture.directory.path() + u"/список.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));
    BusyWaits waits(fixture.fileStore().connection.handle());

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown.size(), 2);
    QVERIFY2(fixture.dialogs.shown[1].startsWith(u"Список не сохранён в файл "_s + path +
                                                 u".\rОшибка чтения данных из БД!"_s),
             qPrintable(fixture.dialogs.shown[1]));
    QCOMPARE(waits.count(), 1);
    QCOMPARE(QDir(fixture.directory.path()).entryList({u"*.csv*"_s}), QStringList());
}

QTEST_MAIN(TestLocks)
#include "tst_locks.moc"
