// The main window as the user meets it: its layout and menus, the first list at start, start
// without a usable request file, the about box and exit.
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "tests/support/ColumnMenuInput.h"
#include "tests/support/Controls.h"
#include "tests/support/FilterPanelControls.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The boxes a list that cannot be read leaves, in this order. When not even a transaction can be
// started, SelectFailed still comes last but follows a different message.
const QString ReadFailed = u"Ошибка чтения данных из БД!"_s;
const QString SelectFailed = u"Ошибка при выполнении процедуры выборки!"_s;

// From left to right, which is also the order Tab visits them. The first one serves as the measure
// for the others when the window is resized.
const QStringList FilterEditNames{u"partNumberFilter"_s, u"nameFilter"_s, u"customerFilter"_s,
                                  u"supplierFilter"_s};

// What is wrong with the filter panel's controls as laid out: a caption narrower than it needs,
// a control that leaves the panel, or two that cover each other.
QStringList misplacedFilterControls(const QWidget& panel)
{
    // Collects every fault instead of stopping at the first, so that a failing test names all of
    // them at once; an empty list means the layout is right.
    QStringList found;
    const QList<PlacedControl> controls = filterPanelControls(panel);
    for (const auto& [control, geometry] : controls) {
        // Only labels and buttons are held to their size hint, because theirs is the room the
        // caption needs. An edit scrolls its text and may well be narrower than its hint.
        const bool captioned =
            qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control);
        if (captioned && control->width() < control->sizeHint().width())
            found.append(control->objectName() + u" is cut"_s);
        // panel.rect() starts at 0,0, so the geometry has to be in the panel's own coordinates,
        // also for a control nested in another widget.
        if (!panel.rect().contains(geometry))
            found.append(control->objectName() + u" leaves the panel"_s);
        for (const PlacedControl& other : controls) {
            // Comparing the addresses takes each pair once and keeps a control from being compared
            // with itself. Neighbours that merely touch do not intersect: a label at x 480, 40
            // wide, ends at 519 and leaves 520 to the next.
            if (control < other.control && geometry.intersects(other.geometry))
                found.append(control->objectName() + u" covers "_s + other.control->objectName());
        }
    }
    return found;
}

// A menu item as the menu shows it: its caption and, after a tab, the key that starts it.
QString shownItem(const QAction* item)
{
    // A caption with a tab already carries its key, and a menu shows that text in place of the
    // shortcut, so nothing is added to it. A separator has neither text nor shortcut and comes out
    // as an empty string.
    if (item->text().contains(u'\t') || item->shortcut().isEmpty())
        return item->text();
    // NativeText spells the keys the way the platform does, so the expected lists hold where the
    // keys are written like "Ctrl+Ins".
    return item->text() + u'\t' + item->shortcut().toString(QKeySequence::NativeText);
}

QStringList shownItems(const QMenu& menu)
{
    // Separators stay in the list as empty strings, so a comparison checks where the groups divide
    // as well as the items.
    QStringList items;
    for (const QAction* item : menu.actions())
        items.append(shownItem(item));
    return items;
}

// The hint names the Insert key and the path through the request menu, so it has to change
// together with the items offersTheMenus() expects there.
const QString EmptyListHint =
    u"Список пуст. Чтобы добавить запрос, нажмите Insert или выберите «Запрос → Добавить»."_s;

} // namespace

// Each test builds its own fixture, prepares the tables and requests, and only then calls start(),
// because start() already reads the first list. Tests of a missing or unusable table leave out
// createRequestTable() on purpose. Qt Test runs a slot ending in _data first and then the slot of
// the same name once for each of its rows.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void showsTheDesignedWindow();
    void placesTheFilterControls_data();
    void placesTheFilterControls();
    void filtersFollowTheWindowSize_data();
    void filtersFollowTheWindowSize();
    void showsTheDesignedGridColumns();
    void offersTheMenus();
    void columnMenuHidesAndShowsColumns();
    void lastShownColumnStaysShown();
    void requestMenuRunsTheGridsCommands_data();
    void requestMenuRunsTheGridsCommands();
    void namesEveryControlOnce();
    void emptyListShowsHowToAdd_data();
    void emptyListShowsHowToAdd();
    void emptyListHintComesAndGoesWithTheRows();
    void listsSearchedRequestsWithTheCursorOnTheNewest();
    void startsWithoutARequestFile();
    void startsOnAFileWithoutTheTable();
    void reportsARequestFileThatCannotBeOpened();
    void aboutBoxFollowsTheCaption();
    void exitClosesTheWindowAndTheConnection();
    void rowOfHyphensDoesNothing();
};

// Qt Test calls this after each test function and each data row, even when a failed comparison has
// left the test early. The default locale belongs to the whole process, so the Russian one set by
// requestMenuRunsTheGridsCommands() would otherwise reach the tests that follow.
void TestMainWindow::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestMainWindow::showsTheDesignedWindow()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    MainWindow& window = *fixture.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"Тарвело  0.0.5a"_s);
    // The central widget is measured rather than the window, whose height also takes in the menu
    // bar and so varies with the style and font.
    QCOMPARE(window.centralWidget()->size(), QSize(933, 381));
    QCOMPARE(child<QTabWidget>(window, u"pages"_s)->count(), 1);
    QCOMPARE(child<QTabWidget>(window, u"pages"_s)->tabText(0), u"Запросы"_s);
    QCOMPARE(child<QTabWidget>(window, u"pages"_s)->currentWidget(),
             child<QWidget>(window, u"requestsPage"_s));
    QCOMPARE(child<QWidget>(window, u"filterPanel"_s)->height(), 86);
    QCOMPARE(child<RadioGroup>(window, u"statusFilter"_s)->itemIndex(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());

    // Only an active window has a focus widget. Without this wait QApplication::focusWidget()
    // could be null, and the key clicks below would have no target.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    child<QLineEdit>(window, u"partNumberFilter"_s)->setFocus();
    QList<QWidget*> tabStops{QApplication::focusWidget()};
    // Six Tab presses after the starting edit give seven stops: the four edits, one in the status
    // group, the highlight check box and the clear button.
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabStops.append(QApplication::focusWidget());
    }
    QCOMPARE(tabStops.mid(0, 4), (QList<QWidget*>{child<QLineEdit>(window, u"partNumberFilter"_s),
                                                  child<QLineEdit>(window, u"nameFilter"_s),
                                                  child<QLineEdit>(window, u"customerFilter"_s),
                                                  child<QLineEdit>(window, u"supplierFilter"_s)}));
    // The group's radio buttons take a single tab stop between them. The test asks only that the
    // focus is somewhere inside the group, not on which button.
    QVERIFY(child<RadioGroup>(window, u"statusFilter"_s)->isAncestorOf(tabStops[4]));
    QCOMPARE(tabStops.mid(5),
             (QList<QWidget*>{child<QCheckBox>(window, u"highlightCheck"_s),
                              child<QPushButton>(window, u"clearFiltersButton"_s)}));
}

// Positions are relative to the filter panel. The caption is compared only for labels and buttons,
// so the rows of the edits and of the status group leave it empty.
void TestMainWindow::placesTheFilterControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("partNumberLabel")
        << u"partNumberLabel"_s << QRect(16, 3, -1, -1) << u"&Артикул"_s;
    QTest::newRow("partNumberFilter")
        << u"partNumberFilter"_s << QRect(16, 19, 200, 21) << QString();
    QTest::newRow("nameLabel") << u"nameLabel"_s << QRect(248, 3, -1, -1) << u"&Наименование"_s;
    QTest::newRow("nameFilter") << u"nameFilter"_s << QRect(248, 19, 200, 21) << QString();
    QTest::newRow("customerLabel")
        << u"customerLabel"_s << QRect(480, 3, -1, -1) << u"&Кто просил"_s;
    QTest::newRow("customerFilter") << u"customerFilter"_s << QRect(480, 19, 200, 21) << QString();
    QTest::newRow("supplierLabel")
        << u"supplierLabel"_s << QRect(712, 3, -1, -1) << u"&Где нашел"_s;
    QTest::newRow("supplierFilter") << u"supplierFilter"_s << QRect(712, 19, 200, 21) << QString();
    QTest::newRow("statusFilter") << u"statusFilter"_s << QRect(16, 40, 432, 40) << QString();
    QTest::newRow("highlightCheck")
        << u"highlightCheck"_s << QRect(480, 48, -1, 17) << u"Вкл подсветку"_s;
    QTest::newRow("statusColourLabel0")
        << u"statusColourLabel0"_s << QRect(480, 66, 40, 14) << u"Ищу"_s;
    QTest::newRow("statusColourLabel1")
        << u"statusColourLabel1"_s << QRect(520, 66, 40, 14) << u"Нашел"_s;
    QTest::newRow("statusColourLabel2")
        << u"statusColourLabel2"_s << QRect(560, 66, 60, 14) << u"Сообщил"_s;
    QTest::newRow("statusColourLabel3")
        << u"statusColourLabel3"_s << QRect(620, 66, 60, 14) << u"Заказано"_s;
    QTest::newRow("statusColourLabel4")
        << u"statusColourLabel4"_s << QRect(680, 66, 60, 14) << u"Приехало"_s;
    QTest::newRow("selectionColourLabel")
        << u"selectionColourLabel"_s << QRect(747, 66, 58, 14) << u"Выделение"_s;
    QTest::newRow("clearFiltersButton")
        << u"clearFiltersButton"_s << QRect(813, 48, 99, 25) << u"Очистить запрос"_s;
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

    const auto* panel = child<QWidget>(*fixture.window, u"filterPanel"_s);
    auto* control = panel->findChild<QWidget*>(name);
    QVERIFY(control);
    // A control may sit inside another widget of the panel, where its own x and y would count from
    // that widget, so its place is worked out relative to the panel.
    const QRect place = placeInPanel(*panel, *control);
    // A caption wider than the design widens its control and moves those after it in its row.
    QCOMPARE(place.y(), geometry.y());
    QVERIFY(place.x() >= geometry.x());
    // With a designed width of 40, a caption that needs 46 makes the control 46 wide, while one
    // that needs 30 leaves it at 40.
    if (geometry.width() > 0)
        QCOMPARE(control->width(), std::max(geometry.width(), control->sizeHint().width()));
    if (geometry.height() > 0)
        QCOMPARE(control->height(), geometry.height());
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    // The name test matches the five status colours and selectionColourLabel, which are hidden
    // while highlighting is off, as it is at start. isHidden() is asked because the window is not
    // shown here, so isVisible() would be false for every control.
    const bool colourLabel = name.contains(u"ColourLabel"_s);
    QCOMPARE(control->isHidden(), colourLabel);
}

void TestMainWindow::filtersFollowTheWindowSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wider");
    QTest::newRow("maximised on a large screen") << QSize(1400, 900) << true;
    // 1280 / 1.5 and 1024 / 1.5, rounded down, give 853 x 682, which is narrower than the 933 the
    // window is designed for.
    QTest::newRow("a 1280 x 1024 screen at a 1.5 scale factor") << QSize(853, 682) << false;
}

// The grid takes all the room the window gains or loses, and the four filter edits what it gains
// in width, equally. Each caption stays above its edit, and nothing in the filter panel is cut or
// covered, also where the window is narrower than designed.
void TestMainWindow::filtersFollowTheWindowSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, wider);
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    MainWindow& window = *fixture.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Highlighting is off at start, when the colour labels are hidden. It is switched on before
    // any size is noted, so that the designed sizes and the resized ones are taken in the same
    // state.
    child<QAbstractButton>(window, u"highlightCheck"_s)->click();
    const QSize designedWindow = window.size();
    const QTableView* grid = child<QTableView>(window, u"grid"_s);
    const QSize designedGrid = grid->size();
    const int designedEdit = child<QLineEdit>(window, FilterEditNames[0])->width();

    window.resize(size);
    // The layout may settle only after some events have been handled, hence the retry. The grid
    // has to take the whole difference: a window that goes from 933 to 853 wide makes the grid 80
    // narrower.
    QTRY_COMPARE(grid->size(), designedGrid + size - designedWindow);
    const auto* panel = child<QWidget>(window, u"filterPanel"_s);
    for (const QString& name : FilterEditNames) {
        const auto* edit = child<QLineEdit>(*panel, name);
        const int firstEdit = child<QLineEdit>(*panel, FilterEditNames[0])->width();
        // Four edits cannot always share a gain evenly, so they may differ by one pixel: 467
        // pixels more give three edits 117 each and one 116. In a narrower window the edits may
        // shrink or keep their width, but not grow.
        if (wider)
            QVERIFY2(edit->width() > designedEdit && qAbs(edit->width() - firstEdit) <= 1,
                     qPrintable(name));
        else
            QVERIFY2(edit->width() <= designedEdit, qPrintable(name));
        const QList<QLabel*> captions = panel->findChildren<QLabel*>();
        // The caption is found as the label whose buddy is the edit, the same link that lets the
        // caption's & key move the focus there. A caption that lost its buddy fails the check
        // below.
        const auto caption =
            std::find_if(captions.begin(), captions.end(),
                         [edit](const QLabel* label) { return label->buddy() == edit; });
        QVERIFY2(caption != captions.end(), qPrintable(name));
        QCOMPARE((*caption)->x(), edit->x());
        // bottom() is the last row of pixels inside the label, so the two may touch: a label at y
        // 3, 16 high, has its bottom at 18, just above an edit at 19.
        QVERIFY((*caption)->geometry().bottom() < edit->y());
    }
    const QStringList misplaced = misplacedFilterControls(*panel);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u", "_s)));
}

void TestMainWindow::showsTheDesignedGridColumns()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);

    const QStringList titles{u"Партномер"_s, u"Наименование"_s, u"Продажа"_s,
                             u"Закуп"_s,     u"Валюта"_s,       u"Кто просил"_s,
                             u"Где нашел"_s, u"Дата Цены"_s,    u"Дата Запроса"_s};
    const QList<int> widths{80, 255, 70, 70, 50, 100, 100, 80, 80};
    // One column more than there are titles: the loop covers the nine shown at start, and the
    // tenth, Flag1, is checked by itself because it starts hidden.
    QCOMPARE(grid->model()->columnCount(), 10);
    for (int column = 0; column < titles.size(); ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(grid->columnWidth(column), widths[column]);
        QVERIFY(!grid->isColumnHidden(column));
    }
    QVERIFY(grid->isColumnHidden(9));
    QCOMPARE(child<RequestListModel>(*fixture.window, u"model"_s)->columns().at(9).fieldName,
             u"Flag1"_s);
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
    MainWindow& window = *fixture.window;

    QCOMPARE(captions(window.menuBar()->actions()),
             (QStringList{u"&Файл"_s, u"&Запрос"_s, u"&?"_s}));
    QCOMPARE(captions(child<QMenu>(window, u"fileMenu"_s)->actions()),
             (QStringList{u"Экспорт списка…"_s, QString(), u"В&ыход"_s}));
    QCOMPARE(captions(child<QMenu>(window, u"helpMenu"_s)->actions()),
             QStringList{u"О программе"_s});
    // The grid menu's divider is an ordinary item whose caption is 33 hyphens. The empty strings
    // in the other menus stand for real separators.
    QCOMPARE(captions(child<QMenu>(window, u"gridMenu"_s)->actions()),
             (QStringList{u"Копировать Партномер|Наименование|Цену|Сроки"_s,
                          u"Копировать Партномер|Наименование"_s, u"Копировать Партномер"_s,
                          QString(33, u'-'), u"Добавить"_s, u"Редактировать"_s, u"Копировать"_s,
                          u"Удалить"_s}));
    QVERIFY(!child<QAction>(window, u"gridMenuSeparator"_s)->isSeparator());
    QCOMPARE(shownItems(*child<QMenu>(window, u"requestMenu"_s)),
             (QStringList{u"Добавить\tIns"_s, u"Редактировать\tEnter"_s, u"Копировать\tCtrl+Ins"_s,
                          u"Удалить\tDel"_s, QString(),
                          u"Копировать Партномер|Наименование|Цену|Сроки\tCtrl+Shift+C"_s,
                          u"Копировать Партномер|Наименование\tCtrl+Shift+N"_s,
                          u"Копировать Партномер\tCtrl+Shift+A"_s, QString(), u"Отменить\tCtrl+Z"_s,
                          QString(), u"Экспорт списка…"_s}));
}

// The column menu lists the columns as the user sees them, and a column hidden and shown again
// comes back where it was, as wide as it was.
void TestMainWindow::columnMenuHidesAndShowsColumns()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    auto* grid = child<QTableView>(*fixture.window, u"grid"_s);
    QHeaderView* header = grid->horizontalHeader();
    // Sections are named by logical index and placed by visual index. Moving column 6 to the front
    // gives the order 6, 0, 1, 2, 3, 4, 5, 7, 8, 9, so column 3 now stands at place 4, where it
    // must come back after being hidden. Its width is changed too, so that a return to the
    // designed 70 would show.
    header->moveSection(header->visualIndex(6), 0);
    grid->setColumnWidth(3, 123);

    QMenu& menu = openColumnMenu(*fixture.window);
    QTRY_VERIFY(menu.isVisible());
    QVERIFY(!child<QMenu>(*fixture.window, u"gridMenu"_s)->isVisible());
    // The items follow the order on screen, with the moved column first, and include the hidden
    // status column, since this menu is the way to bring it back.
    QCOMPARE(captions(menu.actions()),
             (QStringList{u"Где нашел"_s, u"Партномер"_s, u"Наименование"_s, u"Продажа"_s,
                          u"Закуп"_s, u"Валюта"_s, u"Кто просил"_s, u"Дата Цены"_s,
                          u"Дата Запроса"_s, u"Статус"_s}));
    QVERIFY(columnItem(menu, u"Закуп"_s).isChecked());
    QVERIFY(!columnItem(menu, u"Статус"_s).isChecked());
    columnItem(menu, u"Закуп"_s).trigger();
    menu.close();
    QVERIFY(grid->isColumnHidden(3));
    // The menu is opened anew, so this checks that the hidden column is still offered, now without
    // its check mark.
    QVERIFY(!columnItem(openColumnMenu(*fixture.window), u"Закуп"_s).isChecked());

    toggleColumn(*fixture.window, u"Закуп"_s);
    toggleColumn(*fixture.window, u"Статус"_s);
    QVERIFY(!grid->isColumnHidden(3));
    QCOMPARE(header->visualIndex(3), 4);
    QCOMPARE(grid->columnWidth(3), 123);
    QVERIFY(!grid->isColumnHidden(9));
    // A hidden section reports a width of 0. The status column has been hidden since the start, so
    // it needs a usable width when it first appears.
    QVERIFY(grid->columnWidth(9) > 0);
}

// A grid without columns would leave nothing to right-click to get them back.
void TestMainWindow::lastShownColumnStaysShown()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    auto* grid = child<QTableView>(*fixture.window, u"grid"_s);
    // Every column shown at start except the name, column 1. The status column is hidden already,
    // so hiding these eight leaves nine hidden and one shown.
    const QStringList others{u"Партномер"_s,  u"Продажа"_s,   u"Закуп"_s,     u"Валюта"_s,
                             u"Кто просил"_s, u"Где нашел"_s, u"Дата Цены"_s, u"Дата Запроса"_s};
    for (const QString& title : others)
        toggleColumn(*fixture.window, title);

    QMenu& menu = openColumnMenu(*fixture.window);
    QAction& name = columnItem(menu, u"Наименование"_s);
    // Only the item of the last shown column is disabled. Those of the hidden columns stay
    // enabled, or nothing could be brought back.
    QVERIFY(!name.isEnabled());
    QVERIFY(columnItem(menu, u"Партномер"_s).isEnabled());
    // Triggering a disabled action has no effect, so the column must still be there afterwards.
    name.trigger();
    QVERIFY(!grid->isColumnHidden(1));
    QCOMPARE(grid->horizontalHeader()->hiddenSectionCount(), 9);
}

// The expected text starts with the kind of box the fixture recorded, a window or a question. The
// space at the end of the window titles is part of them.
void TestMainWindow::requestMenuRunsTheGridsCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");
    QTest::newRow("edit") << u"requestMenuEditAction"_s << u"window: Редактирование записи "_s;
    QTest::newRow("copy") << u"requestMenuCopyAction"_s << u"window: Копирование записи "_s;
    QTest::newRow("delete") << u"requestMenuDeleteAction"_s
                            << u"question: Удалить запрос Иванов на Фильтр от 06.03.2011 ?"_s;
}

// The items of the commands bound to the grid alone act on the grid's current request, wherever
// the focus is.
void TestMainWindow::requestMenuRunsTheGridsCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, shown);
    // The delete question contains a date, expected day first as 06.03.2011, so the locale is
    // fixed before the window is built. cleanup() puts the system's back.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(
        {Request().with(&Request::customer, u"Иванов"_s).with(&Request::name, u"Фильтр"_s)});
    fixture.start();

    // The action is looked up inside the request menu, not in the whole window, so the menu's own
    // item is the one that runs. The window is not shown, so the grid does not have the focus.
    child<QAction>(*child<QMenu>(*fixture.window, u"requestMenu"_s), item)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{shown});
    // No answer was prepared for the question and nothing was entered in the editor, so the one
    // request must neither vanish nor gain a copy.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 1);
}

void TestMainWindow::namesEveryControlOnce()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    // These tests find controls by object name, so a repeated name would leave it unclear which
    // control a test is working with.
    QCOMPARE(repeatedControlNames(*fixture.window), QStringList());
}

void TestMainWindow::emptyListShowsHowToAdd_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("partNumberFilter");
    QTest::addColumn<bool>("hinted");
    QTest::newRow("no requests") << true << 0 << QString() << true;
    QTest::newRow("a request listed") << true << 1 << QString() << false;
    QTest::newRow("a filter that lists none") << true << 1 << u"zz"_s << true;
    // A list that failed to read has no rows either, but must not be presented as an empty one.
    QTest::newRow("a list that could not be read") << false << 0 << QString() << false;
}

void TestMainWindow::emptyListShowsHowToAdd()
{
    QFETCH(bool, table);
    QFETCH(int, requests);
    QFETCH(QString, partNumberFilter);
    QFETCH(bool, hinted);
    if (!table && MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    MainWindowFixture fixture;
    if (table)
        createRequestTable();
    // Makes that many default requests. In the row without a table the count is 0, so there is
    // nothing to insert.
    insertRequests(QList<Request>(requests));
    fixture.start();
    // Setting an empty text on an empty edit signals no change, so in the rows without a filter
    // the list from the start is what gets checked.
    child<QLineEdit>(*fixture.window, u"partNumberFilter"_s)->setText(partNumberFilter);

    const auto* hint = child<QLabel>(*fixture.window, u"emptyListHint"_s);
    QCOMPARE(hint->isVisibleTo(fixture.window.get()), hinted);
    QCOMPARE(hint->text(), EmptyListHint);
}

// The hint covers the rows' area of the grid wherever the list was scrolled to, and lets every
// click through to it, so that a double click and the context menu work there as on a full list.
void TestMainWindow::emptyListHintComesAndGoesWithTheRows()
{
    MainWindowFixture fixture;
    createRequestTable();
    QList<Request> requests;
    // Forty requests, with the cursor on the last one after the start, give a list that can be
    // scrolled away from its top before the filter empties it.
    for (int number = 1; number <= 40; ++number)
        requests.append(Request().with(&Request::partNumber, u"A"_s + QString::number(number)));
    insertRequests(requests);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    auto* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const auto* hint = child<QLabel>(*fixture.window, u"emptyListHint"_s);
    QVERIFY(!hint->isVisible());

    child<QLineEdit>(*fixture.window, u"partNumberFilter"_s)->setText(u"W7"_s);
    QVERIFY(hint->isVisible());
    const QRect rows = grid->viewport()->geometry();
    // Both points are in the grid's coordinates. The viewport leaves out the headers, so the hint
    // must not cover the column titles.
    QCOMPARE(hint->mapTo(grid, QPoint(0, 0)), rows.topLeft());
    QCOMPARE(hint->size(), rows.size());
    // childAt() passes over widgets that are transparent to the mouse, so getting the viewport at
    // the centre shows that clicks go through the hint.
    QCOMPARE(grid->childAt(rows.center()), grid->viewport());

    // The script has to be queued before the action is triggered, because trigger() does not
    // return until the modal editor has closed.
    fixture.dialogs.modalScripts.append([](QDialog& editor) {
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    // The new request is number 41, after the forty inserted above, and W712 matches the W7 still
    // in the filter, so it is the only one listed.
    QCOMPARE(fixture.listedNumbers(), QList<int>{41});
    QVERIFY(!hint->isVisible());

    // Deleting the only match empties the filtered list again. The hint returns although forty
    // requests remain in the table.
    fixture.dialogs.questionAnswers = {true};
    child<QAction>(*fixture.window, u"deleteRequestAction"_s)->trigger();
    QCOMPARE(fixture.listedNumbers(), QList<int>());
    QVERIFY(hint->isVisible());
}

void TestMainWindow::listsSearchedRequestsWithTheCursorOnTheNewest()
{
    MainWindowFixture fixture;
    createRequestTable();
    const Request request;
    // with() is called on a constant request, so each call starts from the same defaults and no
    // change carries over to the next.
    insertRequests({request.with(&Request::partNumber, u"A1"_s).with(&Request::status, 0),
                    request.with(&Request::partNumber, u"A2"_s).with(&Request::status, 1),
                    request.with(&Request::partNumber, u"A3"_s).with(&Request::status, 0),
                    request.with(&Request::partNumber, u"A4"_s).with(&Request::status, 2)});
    fixture.start();

    // Only status 0 is listed at start, which leaves out requests 2 and 4. The cursor is on the
    // last of the two listed: position 2 counts from 1, the grid's row 1 from 0.
    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 3}));
    QCOMPARE(fixture.currentPosition(), 2);
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->currentIndex().row(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestMainWindow::startsWithoutARequestFile()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("no request file");
    MainWindowFixture fixture;
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, (QStringList{ReadFailed, SelectFailed}));
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->rowCount(), 0);
    // SQLite creates a missing file when it opens it and leaves it at 0 bytes until something is
    // written. The size shows that the failed start wrote no table of its own.
    QVERIFY(QFileInfo(u"db"_s).isFile());
    QCOMPARE(QFileInfo(u"db"_s).size(), 0);
}

void TestMainWindow::startsOnAFileWithoutTheTable()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    MainWindowFixture fixture;
    // This creates a valid database file, so opening it succeeds and only reading the requests
    // fails.
    execSql(u"create table Other (x)"_s);
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, (QStringList{ReadFailed, SelectFailed}));
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->rowCount(), 0);
    // The one entry is the table made above: the start has added nothing to a file it does not
    // recognise.
    QCOMPARE(scalar(u"select count(*) from sqlite_master"_s).toInt(), 1);
}

// The start is abandoned after the error box; the window still opens and every later change
// of a filter tries again.
void TestMainWindow::reportsARequestFileThatCannotBeOpened()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file that cannot be opened");
    MainWindowFixture fixture;
    // A directory under the request file's name makes the opening itself fail, on which SQLite
    // reports the text expected below.
    QVERIFY(QDir().mkdir(u"db"_s));
    fixture.start();

    QCOMPARE(fixture.dialogs.shown, QStringList{u"error: unable to open database file"_s});
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->rowCount(), 0);
    fixture.dialogs.shown.clear();
    // A single character changes the filter once, so exactly one new attempt is made and its two
    // boxes appear once each.
    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"w"_s);
    QCOMPARE(fixture.dialogs.shown, (QStringList{u" Не могу создать транзакцию"_s, SelectFailed}));
}

void TestMainWindow::aboutBoxFollowsTheCaption()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    // The caption is changed after the start, so the box passes only if it reads the window's
    // title at the moment it is opened.
    fixture.window->setWindowTitle(u"Другой заголовок"_s);

    child<QAction>(*fixture.window, u"aboutAction"_s)->trigger();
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
    QVERIFY(fixture.store->isOpen());

    child<QAction>(*fixture.window, u"exitAction"_s)->trigger();
    // The fixture still holds the window and the store after the exit, so both can be asked: the
    // window is closed, the connection is shut and the model no longer has a list.
    QVERIFY(!fixture.window->isVisible());
    QVERIFY(!fixture.store->isOpen());
    QVERIFY(!fixture.model().isListed());
}

void TestMainWindow::rowOfHyphensDoesNothing()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request(), Request()});
    fixture.start();
    QGuiApplication::clipboard()->setText(u"before"_s);
    // Noted after start(), which has already run the list, so that only a run caused by the item
    // itself would change the count.
    const int runs = fixture.listRuns;

    child<QAction>(*fixture.window, u"gridMenuSeparator"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(fixture.listRuns, runs);
    QCOMPARE(fixture.currentPosition(), 2);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// One application object serves all the tests of this program, so process-wide state such as the
// clipboard and the default locale passes from one test to the next unless a test sets it or
// cleanup() restores it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
