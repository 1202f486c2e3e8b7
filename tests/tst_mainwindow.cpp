// The main window as the user meets it: its layout and menus, the first list at start, start
// without a usable request file, the about box and exit.
#include "MainWindowFixture.h"
#include "RadioGroup.h"
#include "RequestModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ReadFailed = u"Ошибка чтения данных из БД!"_s;
const QString SelectFailed = u"Ошибка при выполнении процедуры выборки!"_s;

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheDesignedWindow();
    void placesTheFilterControls_data();
    void placesTheFilterControls();
    void showsTheDesignedGridColumns();
    void offersTheMenus();
    void listsSearchedRequestsWithTheCursorOnTheNewest();
    void startsWithoutARequestFile();
    void startsOnAFileWithoutTheTable();
    void reportsARequestFileThatCannotBeOpened();
    void aboutBoxFollowsTheCaption();
    void exitClosesTheWindowAndTheConnection();
    void rowOfHyphensDoesNothing();
};

void TestMainWindow::showsTheDesignedWindow()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    TFmMain& window = *fixture.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"Тарвело  0.0.5a"_s);
    QCOMPARE(window.centralWidget()->size(), QSize(933, 381));
    QCOMPARE(window.PageControl1->count(), 1);
    QCOMPARE(window.PageControl1->tabText(0), u"Запросы"_s);
    QCOMPARE(window.PageControl1->currentWidget(), window.tbZapr);
    QCOMPARE(window.Panel1->height(), 86);
    QCOMPARE(window.rgStatus->itemIndex(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());

    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.aTXT->setFocus();
    QList<QWidget*> tabStops{QApplication::focusWidget()};
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabStops.append(QApplication::focusWidget());
    }
    QCOMPARE(tabStops.mid(0, 4),
             (QList<QWidget*>{window.aTXT, window.nTXT, window.wTXT, window.gTXT}));
    QVERIFY(window.rgStatus->isAncestorOf(tabStops[4]));
    QCOMPARE(tabStops.mid(5), (QList<QWidget*>{window.cbxPodsvet, window.Button1}));
}

void TestMainWindow::placesTheFilterControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label1") << u"Label1"_s << QRect(16, 3, -1, -1) << u"Артикул"_s;
    QTest::newRow("aTXT") << u"aTXT"_s << QRect(16, 19, 200, 21) << QString();
    QTest::newRow("Label2") << u"Label2"_s << QRect(248, 3, -1, -1) << u"Наименование"_s;
    QTest::newRow("nTXT") << u"nTXT"_s << QRect(248, 19, 200, 21) << QString();
    QTest::newRow("Label3") << u"Label3"_s << QRect(480, 3, -1, -1) << u"Кто просил"_s;
    QTest::newRow("wTXT") << u"wTXT"_s << QRect(480, 19, 200, 21) << QString();
    QTest::newRow("Label4") << u"Label4"_s << QRect(712, 3, -1, -1) << u"Где нашел"_s;
    QTest::newRow("gTXT") << u"gTXT"_s << QRect(712, 19, 200, 21) << QString();
    QTest::newRow("rgStatus") << u"rgStatus"_s << QRect(16, 40, 432, 40) << QString();
    QTest::newRow("cbxPodsvet") << u"cbxPodsvet"_s << QRect(480, 48, -1, 17) << u"Вкл подсветку"_s;
    QTest::newRow("l0") << u"l0"_s << QRect(480, 66, 40, 14) << u"Ищу"_s;
    QTest::newRow("l1") << u"l1"_s << QRect(520, 66, 40, 14) << u"Нашел"_s;
    QTest::newRow("l2") << u"l2"_s << QRect(560, 66, 60, 14) << u"Сообщил"_s;
    QTest::newRow("l3") << u"l3"_s << QRect(620, 66, 60, 14) << u"Заказано"_s;
    QTest::newRow("l4") << u"l4"_s << QRect(680, 66, 60, 14) << u"Приехало"_s;
    QTest::newRow("ls") << u"ls"_s << QRect(747, 66, 58, 14) << u"Выделение"_s;
    QTest::newRow("Button1") << u"Button1"_s << QRect(813, 48, 99, 25) << u"Очистить запрос"_s;
}

// A width or height of -1 is the control's own size.
void TestMainWindow::placesTheFilterControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();

    auto* control = fixture.window->Panel1->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.width() > 0)
        QCOMPARE(control->width(), geometry.width());
    if (geometry.height() > 0)
        QCOMPARE(control->height(), geometry.height());
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    const bool colourLabel = name.size() == 2 && name.startsWith(u'l');
    QCOMPARE(control->isHidden(), colourLabel);
}

void TestMainWindow::showsTheDesignedGridColumns()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    const QTableView* grid = fixture.window->GridLists;

    const QStringList titles{u"Партномер"_s, u"Наименование"_s, u"Продажа"_s,
                             u"Закуп"_s,     u"Валюта"_s,       u"Кто просил"_s,
                             u"Где нашел"_s, u"Дата Цены"_s,    u"Дата Запроса"_s};
    const QList<int> widths{80, 255, 70, 70, 50, 100, 100, 80, 80};
    QCOMPARE(grid->model()->columnCount(), 10);
    for (int column = 0; column < titles.size(); ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(grid->columnWidth(column), widths[column]);
        QVERIFY(!grid->isColumnHidden(column));
    }
    QVERIFY(grid->isColumnHidden(9));
    QCOMPARE(fixture.window->ds1->columns().at(9).fieldName, u"Flag1"_s);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(grid->horizontalHeader()->sectionsMovable());
    QVERIFY(grid->verticalHeader()->isVisibleTo(fixture.window.get()));
}

void TestMainWindow::offersTheMenus()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    TFmMain& window = *fixture.window;

    QCOMPARE(captions(window.menuBar()->actions()), (QStringList{u"Файл"_s, u"?"_s}));
    QCOMPARE(captions(window.mFile->actions()), QStringList{u"В&ыход"_s});
    QCOMPARE(captions(window.mHelp->actions()), QStringList{u"О программе"_s});
    QCOMPARE(captions(window.m1->actions()),
             (QStringList{u"Копировать Партномер|Наименование|Цену|Сроки"_s,
                          u"Копировать Партномер|Наименование"_s, u"Копировать Партномер"_s,
                          QString(33, u'-'), u"Добавить"_s, u"Редактировать"_s, u"Копировать"_s,
                          u"Удалить"_s}));
    QVERIFY(!window.MenuItem3->isSeparator());
}

void TestMainWindow::listsSearchedRequestsWithTheCursorOnTheNewest()
{
    MainWindowFixture fixture;
    createRequestTable();
    const Request request;
    insertRequests({request.with(&Request::art, u"A1"_s).with(&Request::flag1, 0),
                    request.with(&Request::art, u"A2"_s).with(&Request::flag1, 1),
                    request.with(&Request::art, u"A3"_s).with(&Request::flag1, 0),
                    request.with(&Request::art, u"A4"_s).with(&Request::flag1, 2)});
    fixture.start();

    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 3}));
    QCOMPARE(fixture.dm->Q1.recNo(), 2);
    QCOMPARE(fixture.window->GridLists->currentIndex().row(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestMainWindow::startsWithoutARequestFile()
{
    MainWindowFixture fixture;
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, (QStringList{ReadFailed, SelectFailed}));
    QCOMPARE(fixture.window->GridLists->model()->rowCount(), 0);
    QVERIFY(QFileInfo(u"db"_s).isFile());
    QCOMPARE(QFileInfo(u"db"_s).size(), 0);
}

void TestMainWindow::startsOnAFileWithoutTheTable()
{
    MainWindowFixture fixture;
    execSql(u"create table Other (x)"_s);
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, (QStringList{ReadFailed, SelectFailed}));
    QCOMPARE(fixture.window->GridLists->model()->rowCount(), 0);
    QCOMPARE(scalar(u"select count(*) from sqlite_master"_s).toInt(), 1);
}

// The start is abandoned after the error box; the window still opens and every later change
// of a filter tries again.
void TestMainWindow::reportsARequestFileThatCannotBeOpened()
{
    MainWindowFixture fixture;
    QVERIFY(QDir().mkdir(u"db"_s));
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, QStringList{u"error: unable to open database file"_s});
    QCOMPARE(fixture.window->GridLists->model()->rowCount(), 0);
    fixture.dialogs.shown.clear();
    typeText(fixture.window->aTXT, u"w"_s);
    QCOMPARE(fixture.dialogs.shown, (QStringList{u" Не могу создать транзакцию"_s, SelectFailed}));
}

void TestMainWindow::aboutBoxFollowsTheCaption()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->setWindowTitle(u"Другой заголовок"_s);

    fixture.window->mAbout->trigger();
    QCOMPARE(
        fixture.dialogs.shown,
        QStringList{u"Другой заголовок\rУтилита, облегчающая работу манеджера по закупкам.\r"_s});
}

void TestMainWindow::exitClosesTheWindowAndTheConnection()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QVERIFY(fixture.dm->C1.isOpen());

    fixture.window->mExit->trigger();
    QVERIFY(!fixture.window->isVisible());
    QVERIFY(!fixture.dm->C1.isOpen());
    QVERIFY(!fixture.dm->Q1.isOpen());
}

void TestMainWindow::rowOfHyphensDoesNothing()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request(), Request()});
    fixture.start();
    QGuiApplication::clipboard()->setText(u"before"_s);
    const int runs = fixture.listRuns;

    fixture.window->MenuItem3->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(fixture.listRuns, runs);
    QCOMPARE(fixture.dm->Q1.recNo(), 2);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
