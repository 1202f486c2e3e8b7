// A list longer than the rows the program keeps read at a time: what the grid, the copies and
// the editor see after scrolling far and back.
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Requests = 3000;

QString artOf(int number)
{
    return u"A"_s + QString::number(number);
}

void insertLongList()
{
    execSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < "_s +
            QString::number(Requests) +
            u") insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,"
            u"PriceP,Srok,DateP,DateZ,Flag1) select 'A'||i,'a'||i,'N'||i,'n'||i,'','','','','',"
            u"i,i,'','2011-03-05','2011-03-05',0 from n"_s);
}

// Listed by the statement, each row is read by its key; listed by the search index, rows asked for
// in order are read a run of keys at a time.
void listedBy(const QString& lister)
{
    QTest::addColumn<bool>("indexed");
    QTest::newRow(qPrintable(lister + u": the statement"_s)) << false;
    QTest::newRow(qPrintable(lister + u": the search index"_s)) << true;
}

void startListedBy(MainWindowFixture& fixture, bool indexed)
{
    if (indexed)
        fixture.startWithSearchIndex();
    else
        fixture.start();
}

} // namespace

class TestLongList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrollingFarAndBackShowsTheRightRows_data();
    void scrollingFarAndBackShowsTheRightRows();
    void commandsReadTheRowUnderTheCursor();
    void aRowGoneSinceListingReadsEmpty_data();
    void aRowGoneSinceListingReadsEmpty();
    void writeClosesAndReopensTheLongList();
    void startShowsTheNewestRequestsThenTheWholeList_data();
    void startShowsTheNewestRequestsThenTheWholeList();
    void exportAtStartWritesTheWholeList();
};

void TestLongList::scrollingFarAndBackShowsTheRightRows_data()
{
    listedBy(u"listed"_s);
}

void TestLongList::scrollingFarAndBackShowsTheRightRows()
{
    QFETCH(bool, indexed);
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    startListedBy(fixture, indexed);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), Requests);

    for (int row : {Requests - 1, 0, 1700, 2, Requests - 2, 900, 1}) {
        grid->scrollTo(model->index(row, 0));
        grid->viewport()->repaint();
        QCOMPARE(model->index(row, 0).data().toString(), artOf(row + 1));
        QCOMPARE(model->index(row, 1).data().toString(), u"N"_s + QString::number(row + 1));
    }
    for (int row = Requests - 1; row >= 0; --row)
        QCOMPARE(model->index(row, 0).data().toString(), artOf(row + 1));
    for (int row = 0; row < Requests; ++row)
        QCOMPARE(model->index(row, 1).data().toString(), u"N"_s + QString::number(row + 1));
    QCOMPARE(fixture.listedNumbers().size(), Requests);
    QCOMPARE(fixture.listedNumbers().last(), Requests);
}

void TestLongList::commandsReadTheRowUnderTheCursor()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.start();
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    for (int row = 0; row < Requests; ++row)
        QVERIFY(grid->model()->index(row, 1).data().isValid());
    grid->setCurrentIndex(grid->model()->index(1499, 0));

    child<QAction>(*fixture.window, u"copyPartNumberAction"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), artOf(1500));
    QString taken;
    fixture.dialogs.modalScripts.append([&taken](QDialog& window) {
        taken = child<QLineEdit>(window, u"partNumberEdit"_s)->text();
    });
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(taken, artOf(1500));
    QVERIFY(fixture.list().refresh());
    QCOMPARE(fixture.currentPosition(), 1500);
}

void TestLongList::aRowGoneSinceListingReadsEmpty_data()
{
    listedBy(u"listed"_s);
}

// Rows read in order, the gone one among them.
void TestLongList::aRowGoneSinceListingReadsEmpty()
{
    QFETCH(bool, indexed);
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    startListedBy(fixture, indexed);
    execSql(u"delete from T1 where Number = 10"_s); // another copy of the program

    const QAbstractItemModel* model = child<QTableView>(*fixture.window, u"grid"_s)->model();
    for (int row = 0; row < 12; ++row)
        QCOMPARE(model->index(row, 0).data().toString(), row == 9 ? QString() : artOf(row + 1));
}

void TestLongList::writeClosesAndReopensTheLongList()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.start();
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        RequestEditor& editor = static_cast<RequestEditor&>(window);
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"new"_s);
        QMetaObject::invokeMethod(editor.findChild<QObject*>(u"okButton"_s), "click");
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QCOMPARE(fixture.model().rowCount(), Requests + 1);
    QCOMPARE(fixture.currentPosition(), Requests + 1);
    QCOMPARE(fixture.currentValue(u"Art"_s).asString(), u"new"_s);
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)
                 ->model()
                 ->index(Requests, 0)
                 .data()
                 .toString(),
             u"new"_s);
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->index(0, 0).data().toString(),
             artOf(1));
}

void TestLongList::startShowsTheNewestRequestsThenTheWholeList_data()
{
    QTest::addColumn<qsizetype>("indexedRows");
    QTest::newRow("the index is read") << SearchLimits().rows;
    QTest::newRow("the index is refused") << qsizetype(Requests / 2);
}

// The newest requests are the end of the list the statement gives, shown at once with the cursor
// on the newest; the whole list follows, read by the index or, when it is refused, by the
// statement, with the cursor staying on that request.
void TestLongList::startShowsTheNewestRequestsThenTheWholeList()
{
    QFETCH(qsizetype, indexedRows);
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    execSql(u"update T1 set Flag1 = 1 where Number % 3 = 0"_s);
    const int listed = scalar(u"select count(*) from T1 where Flag1 = 0"_s).toInt();
    fixture.startWhileSearchIndexIsRead({indexedRows, SearchLimits().textBytes});

    QVERIFY(fixture.model().showsNewestOnly());
    QVERIFY(fixture.model().rowCount() < listed);
    const QList<int> newest = fixture.listedNumbers();
    const qint64 newestKey = fixture.model().key(fixture.model().rowCount() - 1);
    QCOMPARE(fixture.currentPosition(), fixture.model().rowCount());

    QTRY_VERIFY(!fixture.model().showsNewestOnly());
    QCOMPARE(fixture.model().rowCount(), listed);
    const QList<int> whole = fixture.listedNumbers();
    QCOMPARE(whole.mid(whole.size() - newest.size()), newest);
    QCOMPARE(fixture.model().key(fixture.currentPosition() - 1), newestKey);
    QCOMPARE(fixture.fileStore().search.isReady(), indexedRows >= Requests);
}

// An export asked for before the whole list has followed writes the whole list all the same. The
// index's news are kept from the list, which would otherwise read the whole list while the file
// dialog is open.
void TestLongList::exportAtStartWritesTheWholeList()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.startWhileSearchIndexIsRead();
    QObject::disconnect(fixture.store.get(), &RequestStore::wholeListReady, &fixture.list(),
                        nullptr);
    QVERIFY(fixture.model().showsNewestOnly());
    const QString path = fixture.directory.path() + u"/list.csv"_s;
    fixture.dialogs.fileNameAnswers.append(path);

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().count("\r\n"), Requests + 1);
}

QTEST_MAIN(TestLongList)
#include "tst_longlist.moc"
