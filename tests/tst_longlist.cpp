// A list longer than the rows the program keeps read at a time: what the grid, the copies and
// the editor see after scrolling far and back.
#include "app/RequestListModel.h"
#include "common/RadioGroup.h"
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QClipboard>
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

} // namespace

class TestLongList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrollingFarAndBackShowsTheRightRows();
    void commandsReadTheRowUnderTheCursor();
    void aRowGoneSinceListingReadsEmpty();
    void writeClosesAndReopensTheLongList();
};

void TestLongList::scrollingFarAndBackShowsTheRightRows()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.start();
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
    QVERIFY(fixture.grid().refresh());
    QCOMPARE(fixture.currentPosition(), 1500);
}

void TestLongList::aRowGoneSinceListingReadsEmpty()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertLongList();
    fixture.start();
    execSql(u"delete from T1 where Number = 10"_s); // another copy of the program

    const QAbstractItemModel* model = child<QTableView>(*fixture.window, u"grid"_s)->model();
    QCOMPARE(model->index(9, 0).data().toString(), QString());
    QCOMPARE(model->index(10, 0).data().toString(), artOf(11));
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

QTEST_MAIN(TestLongList)
#include "tst_longlist.moc"
