// Daily work from the keyboard: the copies and the record commands on their keys, the way to the
// filters and the menus, and keys that must keep their own meaning in a filter, the grid and the
// editor.
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends key events to the main window and its editor and judges them by their effects: the
// clipboard, the windows and questions collected in fixture.dialogs.shown, the focus, and the
// number of requests left in T1. The tests begin with startWithThreeRequests, which leaves AB-26
// as the current request and this text on the clipboard, so a copy that did not happen, or one
// that should not have, can be told apart. press gives a widget the focus and sends the keys.
// Scripts for the modal editor are queued before the key that opens it.
const QString Untouched = u"untouched"_s;

// Three searched requests; the grid starts on the last.
void startWithThreeRequests(MainWindowFixture& fixture)
{
    createRequestTable();
    // The fields that all three requests share. Only the part number differs, which is how the
    // tests tell the requests apart.
    const Request request = Request()
                                .with(&Request::name, u"Фильтр масляный"_s)
                                .with(&Request::customer, u"Иванов"_s)
                                .with(&Request::salePrice, 1500)
                                .with(&Request::currency, u"EUR"_s)
                                .with(&Request::deliveryTerms, u"5-10 дней"_s);
    // AB-26 goes in last and so becomes the current request; the expected copies and the editor
    // checks below rely on this order.
    insertRequests({request.with(&Request::partNumber, u"GX-1500"_s),
                    request.with(&Request::partNumber, u"W712"_s),
                    request.with(&Request::partNumber, u"AB-26"_s)});
    fixture.start();
    fixture.window->show();
    // Waits until the window is active and not merely visible, since focus and shortcuts work only
    // in the active window.
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    QGuiApplication::clipboard()->setText(Untouched);
}

// Finds a widget of any type by its object name, which lets the data rows name the grid and the
// line edits alike.
QWidget* control(const MainWindowFixture& fixture, const QString& name)
{
    return child<QWidget>(*fixture.window, name);
}

// Focus may arrive late, so the keys are sent only once the widget really has it. A shortcut of
// the window fires all the same, as the focus widget is only where the keys enter.
void press(QWidget* focus, const QKeySequence& keys)
{
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keySequence(focus, keys);
}

// A key with a Cyrillic letter, as a Russian keyboard layout sends it.
void pressCyrillic(QWidget* focus, QChar letter, Qt::KeyboardModifiers modifiers)
{
    // Qt's key codes for letters are the Unicode values of the capitals, so for н (U+043D) the
    // code sent is that of Н (U+041D), while the text stays the small letter.
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(letter.toUpper().unicode()), QString(letter),
                        modifiers);
}

} // namespace

// Slots ending in _data supply the rows for the test of the same name, and each row runs on a new
// fixture.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesOnTheirKeys_data();
    void copiesOnTheirKeys();
    void recordCommandsOnTheirKeys_data();
    void recordCommandsOnTheirKeys();
    void filterKeepsItsKeys_data();
    void filterKeepsItsKeys();
    void menuBarKeepsItsKeys_data();
    void menuBarKeepsItsKeys();
    void reachesTheFiltersAndMenus();
    void altLettersTypeNothingIntoAFilter_data();
    void altLettersTypeNothingIntoAFilter();
    void lettersInTheGridMoveNothing();
    void editorKeysStayInTheEditor();
};

// Names the widget with the focus, the keys and the text expected on the clipboard. The same
// command appears with the grid and with a filter in the focus, because the copies must work from
// both.
void TestKeyboard::copiesOnTheirKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("copied");
    // Built from the last inserted request. The blank at the start and the two after the first bar
    // are part of the expected text.
    const QString replyLine =
        u" AB-26 |  Фильтр масляный | Цена: 1500 EUR | Срок поставки: 5-10 дней"_s;
    QTest::newRow("reply line, grid") << u"grid"_s << QKeySequence(u"Ctrl+Shift+C"_s) << replyLine;
    QTest::newRow("reply line, filter")
        << u"supplierFilter"_s << QKeySequence(u"Ctrl+Shift+C"_s) << replyLine;
    QTest::newRow("part number and name, filter")
        << u"partNumberFilter"_s << QKeySequence(u"Ctrl+Shift+N"_s)
        << u" AB-26 |  Фильтр масляный"_s;
    // The part number alone comes without the leading blank that the longer copies have.
    QTest::newRow("part number, grid")
        << u"grid"_s << QKeySequence(u"Ctrl+Shift+A"_s) << u"AB-26"_s;
    QTest::newRow("Ctrl+C in the grid copies the reply line, not a cell")
        << u"grid"_s << QKeySequence(u"Ctrl+C"_s) << replyLine;
    // The standard copy key belongs to the text while a filter has the focus, so the result is the
    // filter's AB and not a line about the request.
    QTest::newRow("Ctrl+C in a filter copies its text")
        << u"partNumberFilter"_s << QKeySequence(u"Ctrl+C"_s) << u"AB"_s;
}

void TestKeyboard::copiesOnTheirKeys()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, copied);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    // The filter lists the current request alone and its text is selected.
    auto* filter = child<QLineEdit>(*fixture.window, u"partNumberFilter"_s);
    // Of GX-1500, W712 and AB-26 only the last matches, so the current request is the same
    // whichever widget is in the focus.
    filter->setText(u"AB"_s);
    // Needed for the row with Ctrl+C in the filter, as a line edit copies only selected text.
    filter->selectAll();

    press(control(fixture, focus), keys);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// Gives the start of the window title or question that each key must bring up. Insert is tried
// from a filter too, because adding needs no current request.
void TestKeyboard::recordCommandsOnTheirKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shown");
    const QString editing = u"window: Редактирование записи "_s;
    QTest::newRow("Insert adds") << u"grid"_s << QKeySequence(Qt::Key_Insert)
                                 << u"window: Добавление записи "_s;
    QTest::newRow("Insert adds from a filter")
        << u"nameFilter"_s << QKeySequence(Qt::Key_Insert) << u"window: Добавление записи "_s;
    QTest::newRow("Enter edits") << u"grid"_s << QKeySequence(Qt::Key_Return) << editing;
    QTest::newRow("keypad Enter edits") << u"grid"_s << QKeySequence(Qt::Key_Enter) << editing;
    QTest::newRow("F2 edits") << u"grid"_s << QKeySequence(Qt::Key_F2) << editing;
    QTest::newRow("Ctrl+Insert copies")
        << u"grid"_s << QKeySequence(u"Ctrl+Ins"_s) << u"window: Копирование записи "_s;
    // The text stops before the end of the question, which is why the test compares only the
    // beginning.
    QTest::newRow("Delete asks") << u"grid"_s << QKeySequence(Qt::Key_Delete)
                                 << u"question: Удалить запрос Иванов на Фильтр масляный от "_s;
}

// The keys reach the commands' own handlers, on the grid's current request.
void TestKeyboard::recordCommandsOnTheirKeys()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shown);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    QString partNumberShown;
    // Reads the part number while the editor is open. It has to be queued first, as the key below
    // does not return until the editor has closed.
    fixture.dialogs.modalScripts.append([&partNumberShown](QDialog& editor) {
        partNumberShown = child<QLineEdit>(editor, u"partNumberEdit"_s)->text();
    });

    press(control(fixture, focus), keys);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY2(fixture.dialogs.shown.first().startsWith(shown), qPrintable(fixture.dialogs.shown[0]));
    // Only editing and copying start from the current request, so only there must the editor
    // already show its part number.
    if (shown.contains(u"Редактирование"_s) || shown.contains(u"Копирование"_s))
        QCOMPARE(partNumberShown, u"AB-26"_s);
    // Still three: merely opening a window or asking the question must neither add nor remove a
    // request.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 3);
}

// Gives the text expected in the filter after the key, starting from AB with the cursor in front
// of it.
void TestKeyboard::filterKeepsItsKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("left");
    QTest::newRow("Delete deletes a letter") << QKeySequence(Qt::Key_Delete) << u"B"_s;
    QTest::newRow("Enter does nothing") << QKeySequence(Qt::Key_Return) << u"AB"_s;
    QTest::newRow("F2 does nothing") << QKeySequence(Qt::Key_F2) << u"AB"_s;
    QTest::newRow("Ctrl+Insert copies the text") << QKeySequence(u"Ctrl+Ins"_s) << u"AB"_s;
}

// Keys that mean something for the text stay with it; the record commands act on the grid's
// request only from the grid.
void TestKeyboard::filterKeepsItsKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, left);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    auto* filter = child<QLineEdit>(*fixture.window, u"partNumberFilter"_s);
    filter->setText(u"AB"_s);
    filter->setFocus();
    // setText leaves the cursor at the end, where Delete has nothing to remove. From the front it
    // takes the A and leaves B.
    filter->setCursorPosition(0);

    press(filter, keys);
    QCOMPARE(filter->text(), left);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    // Shows that Delete went to the text alone and did not reach the request as well.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 3);
}

// The keys of the commands on the grid's current request. Insert is not among them, since it also
// works outside the grid.
void TestKeyboard::menuBarKeepsItsKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Enter") << QKeySequence(Qt::Key_Return);
    QTest::newRow("keypad Enter") << QKeySequence(Qt::Key_Enter);
    QTest::newRow("F2") << QKeySequence(Qt::Key_F2);
    QTest::newRow("Ctrl+Insert") << QKeySequence(u"Ctrl+Ins"_s);
}

// The main menu shows the keys of the commands on the grid's request, but they stay the grid's:
// with the menu bar in the focus, as after Alt, Enter opens a menu and edits nothing.
void TestKeyboard::menuBarKeepsItsKeys()
{
    QFETCH(QKeySequence, keys);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);

    press(fixture.window->menuBar(), keys);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 3);
}

// Follows the ways around the window in one run: the focus at the start, Ctrl+F, the Alt letters
// of the filters and menus, and finally Ctrl+Q, which has to come last because it closes the
// window.
void TestKeyboard::reachesTheFiltersAndMenus()
{
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    MainWindow& window = *fixture.window;
    QWidget* grid = control(fixture, u"grid"_s);
    QCOMPARE(QApplication::focusWidget(), control(fixture, u"partNumberFilter"_s));

    child<QLineEdit>(window, u"partNumberFilter"_s)->setText(u"AB"_s);
    // Besides moving the focus, Ctrl+F must select the filter's text, so that typing replaces the
    // old search.
    press(grid, QKeySequence(u"Ctrl+F"_s));
    QCOMPARE(QApplication::focusWidget(), control(fixture, u"partNumberFilter"_s));
    QCOMPARE(child<QLineEdit>(window, u"partNumberFilter"_s)->selectedText(), u"AB"_s);

    const QList<std::pair<QChar, QString>> mnemonics{{u'н', u"nameFilter"_s},
                                                     {u'к', u"customerFilter"_s},
                                                     {u'г', u"supplierFilter"_s},
                                                     {u'а', u"partNumberFilter"_s}};
    for (const auto& [letter, filter] : mnemonics) {
        // Back to the grid before each letter, so that a letter that does nothing is not hidden by
        // the focus the previous one set.
        grid->setFocus();
        pressCyrillic(grid, letter, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), control(fixture, filter));
    }

    pressCyrillic(grid, u'ф', Qt::AltModifier);
    QTRY_VERIFY(child<QMenu>(window, u"fileMenu"_s)->isVisible());
    // An open menu takes the keyboard, so it has to be closed, and seen to be closed, before the
    // next key is sent.
    QTest::keyClick(child<QMenu>(window, u"fileMenu"_s), Qt::Key_Escape);
    QTRY_VERIFY(!child<QMenu>(window, u"fileMenu"_s)->isVisible());
    grid->setFocus();
    pressCyrillic(grid, u'з', Qt::AltModifier);
    QTRY_VERIFY(child<QMenu>(window, u"requestMenu"_s)->isVisible());
    QTest::keyClick(child<QMenu>(window, u"requestMenu"_s), Qt::Key_Escape);
    QTRY_VERIFY(!child<QMenu>(window, u"requestMenu"_s)->isVisible());
    // The third menu is checked only through the mnemonic in its text and is not opened.
    QCOMPARE(QKeySequence::mnemonic(window.menuBar()->actions().at(2)->text()),
             QKeySequence(Qt::ALT | Qt::Key_Question));

    QCOMPARE(child<QAction>(window, u"exitAction"_s)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
    press(grid, QKeySequence(u"Ctrl+Q"_s));
    QTRY_VERIFY(!window.isVisible());
    // Leaving by the key must also close the request file, not just hide the window.
    QVERIFY(!fixture.store->isOpen());
}

// The object name of each filter serves both as the row's name in the test output and as its
// value.
void TestKeyboard::altLettersTypeNothingIntoAFilter_data()
{
    QTest::addColumn<QString>("filter");
    for (const char* filter :
         {"partNumberFilter", "nameFilter", "customerFilter", "supplierFilter"})
        QTest::newRow(filter) << QString::fromLatin1(filter);
}

// On a Latin keyboard layout Alt+F and Alt+A are no shortcut of the window (its mnemonics are
// Cyrillic): they must not type into the filter and narrow the list.
void TestKeyboard::altLettersTypeNothingIntoAFilter()
{
    QFETCH(QString, filter);
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    auto* edit = child<QLineEdit>(*fixture.window, filter);
    press(edit, QKeySequence(u"Alt+F"_s));
    QTest::keyClick(edit, 'a', Qt::AltModifier);
    QTest::keyClick(edit, 'A', Qt::AltModifier | Qt::ShiftModifier);

    QCOMPARE(edit->text(), QString());
    QCOMPARE(fixture.model().rowCount(), 3);
    // No new query was run at all. The row count alone would not show a list that had been read
    // again with the same result.
    QCOMPARE(fixture.listRuns, 0);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    // The same keys without Alt type as ever.
    QTest::keyClick(edit, 'f');
    // Proves that the filter was able to take keys, so that the empty text above means the Alt
    // letters were refused and not that they went elsewhere.
    QCOMPARE(edit->text(), u"f"_s);
}

// Typing in the grid would otherwise move the cursor to a request whose text begins with the
// letters, and the next command would act on it.
void TestKeyboard::lettersInTheGridMoveNothing()
{
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    QWidget* grid = control(fixture, u"grid"_s);
    grid->setFocus();

    // G and W begin the part numbers GX-1500 and W712, so a search by typing would have left the
    // third row.
    QTest::keyClicks(grid, u"GW"_s);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(fixture.currentPosition(), 3);
    // The arrow key still moves the cursor, which shows that the grid did receive the letters
    // before and ignored them.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(fixture.currentPosition(), 2);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// The editor is a window of its own: the main window's keys do not fire while it is open, and
// its fields keep theirs.
void TestKeyboard::editorKeysStayInTheEditor()
{
    MainWindowFixture fixture;
    startWithThreeRequests(fixture);
    QString left;
    // If the script never ran, left would stay empty and the comparison at the end would fail.
    fixture.dialogs.modalScripts.append([&left](QDialog& editor) {
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* partNumber = child<QLineEdit>(editor, u"partNumberEdit"_s);
        // Puts the cursor in front of AB-26 with nothing selected. Ctrl+Ins then has nothing to
        // copy, and Delete removes the A.
        press(partNumber, QKeySequence(Qt::Key_Home));
        // Delete comes last and is the only one of these keys that may change the text, so any
        // other result than B-26 points to a key that did something here.
        for (const char* keys : {"Ctrl+Shift+C", "Ctrl+Shift+A", "Insert", "F2", "Ctrl+Ins",
                                 "Ctrl+F", "Ctrl+Q", "Delete"})
            QTest::keySequence(partNumber, QKeySequence(QString::fromLatin1(keys)));
        left = partNumber->text();
    });

    press(control(fixture, u"grid"_s), QKeySequence(Qt::Key_F2));
    // A single entry, the editor itself: neither Insert nor F2 opened a second window from inside
    // it.
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    QCOMPARE(left, u"B-26"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
    // Ctrl+Q pressed in the editor must not have closed the main window behind it.
    QVERIFY(fixture.window->isVisible());
}

// Creates the QApplication that the widgets need; the moc file follows because the test class is
// declared in this source file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
