// The settings kept from one run to the next in sessions_fm: what a close writes, what the next
// start restores, and what a damaged file does.
#include "app/list/RequestListModel.h"
#include "common/ClickableLabel.h"
#include "tests/support/ColumnMenuInput.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts at the document's root, whatever its name, and goes down one step per part of the path,
// taking the first child of that name: "TApplication/FmMain" gives root, TApplication, FmMain. A
// file that cannot be opened or a step that is not found gives a null element, whose attributes
// read as empty strings, so a caller's comparison fails instead of crashing.
QDomElement settingsElement(const QString& path)
{
    // The name is relative, so this reads from whatever directory is current at the time of the
    // call.
    QFile file(u"sessions_fm"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    document.setContent(&file);
    QDomElement element = document.documentElement();
    for (const QString& name : path.split(u'/'))
        element = element.firstChildElement(name);
    return element;
}

// A settings file as a user might have left it: the main window's attributes and what the
// main window's element holds.
void writeSettings(const QString& attributes, const QString& content = QString(),
                   const QString& root = u"CONFIG"_s)
{
    // QVERIFY leaves the function by a bare return, so a helper that uses it has to return void.
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The arguments go into the file unescaped, so callers pass finished XML: whole name="value"
    // pairs for the attributes and whole elements for the content. The declaration names no
    // encoding, which in XML means UTF-8, so Cyrillic captions survive the round trip.
    file.write((u"<?xml version=\"1.0\"?>\n<"_s + root + u"><TApplication><FmMain "_s + attributes +
                u">"_s + content + u"</FmMain></TApplication></"_s + root + u">\n"_s)
                   .toUtf8());
}

// The raw bytes, for tests that compare the file as written. A file that cannot be opened gives
// the same empty result as an empty one.
QByteArray settingsContent()
{
    QFile file(u"sessions_fm"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One line per node in document order, an element's attributes sorted by name after it.
void appendNodeLines(const QDomNode& node, const QString& path, QStringList& lines)
{
    // The node passed in gets no line itself, only what is below it. For a document whose root
    // CONFIG holds TApplication, the lines include "/CONFIG " and "/CONFIG/TApplication ", and an
    // attribute reads like "/CONFIG/TApplication/FmMain@FmMain_Width=1000". An element has no node
    // value, so its line ends in a space.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString childPath = path + u'/' + child.nodeName();
        lines.append(childPath + u' ' + child.nodeValue());
        // Only elements have attributes. For text and other nodes the map is empty and the loop
        // below adds nothing.
        const QDomNamedNodeMap attributes = child.attributes();
        QStringList attributeLines;
        for (int index = 0; index < attributes.count(); ++index) {
            const QDomNode attribute = attributes.item(index);
            attributeLines.append(childPath + u'@' + attribute.nodeName() + u'=' +
                                  attribute.nodeValue());
        }
        // Sorting stays within one element. The lines of different elements keep document order,
        // so two elements that change places still show as a difference.
        attributeLines.sort();
        lines.append(attributeLines);
        appendNodeLines(child, childPath, lines);
    }
}

// Turns a settings file into lines that QCOMPARE can compare one by one, so a failure names the
// first line that differs. Content that does not parse gives a single line saying so.
QStringList nodeLines(const QByteArray& content)
{
    QDomDocument document;
    if (!document.setContent(content))
        return {u"not well-formed"_s};
    QStringList lines;
    appendNodeLines(document, QString(), lines);
    return lines;
}

// The window shown on an empty request file, with highlighting ticked and a size of its own.
void showTickedAt1000By600(MainWindowFixture& fixture)
{
    // The order used throughout: the fixture exists first, then the request table is made, then
    // any settings file is put in place, and only then does start() run, because the start is what
    // reads the file.
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    fixture.window->resize(1000, 600);
}

// The field each column of the grid shows, by the column's logical index.
QStringList fieldNames(const MainWindow& window)
{
    // Dragging a header section changes its visual position but not its logical index, so a
    // position in this list can be passed straight to columnWidth() or isColumnHidden().
    QStringList names;
    for (const GridColumn& column : child<RequestListModel>(window, u"model"_s)->columns())
        names.append(column.fieldName);
    return names;
}

// One whole run without user input; closing is what saves the settings. The window object outlives
// the close, so tests still read its controls afterwards.
void showAndClose(MainWindowFixture& fixture)
{
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    fixture.window->close();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests have sessions_fm in common as their subject: they prepare it
// by hand or by an earlier close, start the program, close it, then check the window and the file.
// Calling start() again on the same fixture stands for the next run.
class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstCloseWritesTheSettings();
    void writtenSettingsMatchTheGoldenFile();
    void nextStartRestoresThem();
    void columnOrderAndWidthSurvive();
    void unchangedSettingsAreNotRewritten();
    void storedTickIsRead_data();
    void storedTickIsRead();
    void wrongRootIsReportedAndKept();
    void storedColumnCountRebuildsTheGrid();
    void damagedColumnCountLeavesTheColumns_data();
    void damagedColumnCountLeavesTheColumns();
    void designedSizesAreNotRewritten();
    void storedWindowSizeFitsTheScreen_data();
    void storedWindowSizeFitsTheScreen();
    void hiddenColumnKeepsItsWidth();
    void storedColumnWidthFitsTheScreen_data();
    void storedColumnWidthFitsTheScreen();
};

void TestSession::firstCloseWritesTheSettings()
{
    // Only the tick and the window size are changed here; the other values checked below are what
    // the program writes by itself.
    MainWindowFixture fixture;
    showTickedAt1000By600(fixture);
    fixture.window->close();

    const QDomElement main = settingsElement(u"TApplication/FmMain"_s);
    // A ticked box is written as -1 and an unticked one as 0. Reading accepts more spellings, as
    // storedTickIsRead shows.
    QCOMPARE(main.attribute(u"cbxPodsvetChecked"_s), u"-1"_s);
    // The two lists pair by position, from c0 with clRed to cs with clSilver, so an entry added to
    // one needs its partner at the same index in the other.
    const QStringList colours{u"clRed"_s,  u"clGreen"_s,   u"clGrayText"_s,
                              u"clLime"_s, u"clSkyBlue"_s, u"clSilver"_s};
    const QStringList names{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"cs"_s};
    for (int colour = 0; colour < names.size(); ++colour)
        QCOMPARE(main.attribute(names[colour]), colours[colour]);
    QCOMPARE(main.attribute(u"FmMain_Width"_s), u"1000"_s);
    QCOMPARE(main.attribute(u"FmMain_Height"_s), u"600"_s);
    QCOMPARE(main.attribute(u"FmMain_Position"_s), u"poScreenCenter"_s);
    // The count is an attribute of FmMain itself, while the columns' own attributes sit on its
    // child element GridLists_Columns. A count of 10 means Item0 to Item9.
    QCOMPARE(main.attribute(u"GridLists_Columns.Count"_s), u"10"_s);
    const QDomElement columns = main.firstChildElement(u"GridLists_Columns"_s);
    QCOMPARE(columns.attribute(u"Item0_FieldName"_s), u"Art"_s);
    QCOMPARE(columns.attribute(u"Item0_TitleCaption"_s), u"Партномер"_s);
    QCOMPARE(columns.attribute(u"Item1_Width"_s), u"255"_s);
    QCOMPARE(columns.attribute(u"Item9_FieldName"_s), u"Flag1"_s);
    QCOMPARE(columns.attribute(u"Item9_Visible"_s), u"0"_s);
    // attribute() returns an empty string both for a missing attribute and for an empty one, so
    // only hasAttribute() can show that no caption was written.
    QVERIFY(!columns.hasAttribute(u"Item9_TitleCaption"_s));
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checked on the raw bytes, because the parser would also accept a file without the
    // declaration.
    QVERIFY(file.readLine().startsWith("<?xml version=\"1.0\"?>"));
}

// Every element and attribute name and value of the written file, as a later version of the
// program must still write them for the same window. The order of one element's attributes is
// left to the toolkit's hashing, so they are compared sorted.
void TestSession::writtenSettingsMatchTheGoldenFile()
{
    MainWindowFixture fixture;
    showTickedAt1000By600(fixture);
    QHeaderView* header = child<QTableView>(*fixture.window, u"grid"_s)->horizontalHeader();
    // moveSection() takes visual positions, so logical column 6 is first translated to where it
    // stands now. It ends up leftmost.
    header->moveSection(header->visualIndex(6), 0);
    // setColumnWidth() and setColumnHidden() take logical indexes, so 6 still means the column
    // just moved.
    child<QTableView>(*fixture.window, u"grid"_s)->setColumnWidth(6, 240);
    child<QTableView>(*fixture.window, u"grid"_s)->setColumnHidden(4, true);
    fixture.window->close();

    QFile golden(QStringLiteral(TARVELO_GOLDEN_SESSIONS));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const QByteArray written = settingsContent();
    // The first line is compared byte for byte, the rest by parsed nodes, so indentation and
    // attribute order do not matter below the declaration.
    QCOMPARE(written.left(written.indexOf('\n')), expected.left(expected.indexOf('\n')));
    QCOMPARE(nodeLines(written), nodeLines(expected));
}

void TestSession::nextStartRestoresThem()
{
    // The file is written by hand rather than by an earlier close, so a fault in saving cannot
    // hide one in restoring.
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()});
    writeSettings(u"cbxPodsvetChecked=\"-1\" FmMain_Width=\"1000\" FmMain_Height=\"600\""_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    QCOMPARE(fixture.window->size(), QSize(1000, 600));
    QVERIFY(child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->isChecked());
    // The tick has to reach more than the check box: the window's highlighting state and the
    // colour labels must follow it.
    QVERIFY(fixture.window->highlighting().on);
    QVERIFY(child<ClickableLabel>(*fixture.window, u"statusColourLabel0"_s)->isVisible());
    QVERIFY(child<ClickableLabel>(*fixture.window, u"selectionColourLabel"_s)->isVisible());
    // The file gives three attributes and no columns. Whatever it leaves out must not be reported
    // as an error.
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// The columns as the user arranged them: moved, widened, hidden and shown through the column menu.
void TestSession::columnOrderAndWidthSurvive()
{
    {
        // The first run has its own fixture and block, so it is entirely gone before the second
        // one starts.
        MainWindowFixture fixture;
        createRequestTable();
        fixture.start();
        fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        QHeaderView* header = child<QTableView>(*fixture.window, u"grid"_s)->horizontalHeader();
        header->moveSection(header->visualIndex(6), 0);
        child<QTableView>(*fixture.window, u"grid"_s)->setColumnWidth(6, 240);
        // Column 3 is hidden two lines further on. Its width of 111 has to survive being saved
        // while the column is not visible.
        child<QTableView>(*fixture.window, u"grid"_s)->setColumnWidth(3, 111);
        // Each call flips the present state: this column was shown and goes away, while the next
        // one was hidden and appears.
        toggleColumn(*fixture.window, u"Закуп"_s);
        toggleColumn(*fixture.window, u"Статус"_s);
        fixture.window->close();
        // Items are numbered as the columns stand on screen, so the column moved to the front is
        // Item0 although its logical index was 6.
        QCOMPARE(settingsElement(u"TApplication/FmMain/GridLists_Columns"_s)
                     .attribute(u"Item0_FieldName"_s),
                 u"Gde"_s);
        // Moves the file out of the directory before the fixture ends, so the second fixture can
        // bring it in. The relative path must mean the same place from both.
        QDir().rename(u"sessions_fm"_s, u"../kept_sessions_fm"_s);
    }
    MainWindowFixture fixture;
    createRequestTable();
    QFile::rename(u"../kept_sessions_fm"_s, u"sessions_fm"_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    // Asks the header which column stands first, so the test holds whether the order comes back as
    // moved sections or as reordered model columns.
    const int first = grid->horizontalHeader()->logicalIndex(0);
    QCOMPARE(child<RequestListModel>(*fixture.window, u"model"_s)->columns().at(first).fieldName,
             u"Gde"_s);
    QCOMPARE(grid->model()->headerData(first, Qt::Horizontal).toString(), u"Где нашел"_s);
    QCOMPARE(grid->columnWidth(first), 240);
    QMenu& menu = openColumnMenu(*fixture.window);
    QVERIFY(!columnItem(menu, u"Закуп"_s).isChecked());
    QVERIFY(columnItem(menu, u"Статус"_s).isChecked());
    // A hidden section reports a width of 0, so the column must be shown again before its width
    // can be checked.
    columnItem(menu, u"Закуп"_s).trigger();
    menu.close();
    const QStringList fields = fieldNames(*fixture.window);
    // The columns have changed places since the first run, so the index is looked up by field
    // instead of using 3 again.
    QCOMPARE(grid->columnWidth(int(fields.indexOf(u"PriceZ"_s))), 111);
}

void TestSession::unchangedSettingsAreNotRewritten()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    showAndClose(fixture);
    QFile file(u"sessions_fm"_s);
    // Setting the file time needs an open file, and opening it WriteOnly would empty it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A day back is far beyond the resolution of file times, so even a rewrite with identical
    // bytes shows as a newer time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    const QByteArray before = [] {
        QFile written(u"sessions_fm"_s);
        written.open(QIODevice::ReadOnly);
        return written.readAll();
    }();

    fixture.start();
    showAndClose(fixture);
    QCOMPARE(QFileInfo(u"sessions_fm"_s).lastModified(), old);
    QFile after(u"sessions_fm"_s);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestSession::storedTickIsRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("error");
    QTest::newRow("typed by hand") << u"True"_s << true << false;
    QTest::newRow("one") << u"1"_s << true << false;
    QTest::newRow("minus one") << u"-1"_s << true << false;
    QTest::newRow("zero") << u"0"_s << false << false;
    QTest::newRow("false") << u"false"_s << false << false;
    QTest::newRow("FALSE") << u"FALSE"_s << false << false;
    // A value that is no Boolean is reported and counts as unticked.
    QTest::newRow("no Boolean") << u"yes"_s << false << true;
}

void TestSession::storedTickIsRead()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    QFETCH(bool, error);
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"cbxPodsvetChecked=\""_s + stored + u"\""_s);
    fixture.start();
    showAndClose(fixture);

    QCOMPARE(child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->isChecked(), ticked);
    QCOMPARE(fixture.dialogs.shown.size(), error ? 1 : 0);
    if (error)
        QVERIFY(fixture.dialogs.shown[0].startsWith(u"error: "_s));
    // The close writes its own spelling whatever was read: "True" becomes -1, and the refused
    // "yes" becomes 0.
    QCOMPARE(settingsElement(u"TApplication/FmMain"_s).attribute(u"cbxPodsvetChecked"_s),
             ticked ? u"-1"_s : u"0"_s);
}

void TestSession::wrongRootIsReportedAndKept()
{
    MainWindowFixture fixture;
    createRequestTable();
    // The tick and the width are valid in themselves, so the box staying unticked shows that
    // nothing under the wrong root was used.
    writeSettings(u"cbxPodsvetChecked=\"-1\" FmMain_Width=\"1000\""_s, QString(), u"SETTINGS"_s);
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    fixture.start();
    showAndClose(fixture);

    // Comparing the whole list also shows that the close adds no second message.
    QCOMPARE(fixture.dialogs.shown, QStringList{u"error: XML file has wrong root element name"_s});
    QVERIFY(!child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->isChecked());
    // The first readAll() left the position at the end, so the file is rewound before it is read
    // again.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), before);
}

void TestSession::storedColumnCountRebuildsTheGrid()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(
        {Request().with(&Request::partNumber, u"W712"_s).with(&Request::name, u"Фильтр"_s)});
    // The items differ from the built-in columns in number, order and caption. Item1 has no width
    // and Item0 no caption, so partly described columns are covered too.
    writeSettings(u"GridLists_Columns.Count=\"3\""_s,
                  u"<GridLists_Columns Item0_FieldName=\"Name\" Item0_Width=\"300\" "_s
                  u"Item1_FieldName=\"Art\" Item1_TitleCaption=\"Код\" "_s
                  u"Item2_FieldName=\"Flag1\" Item2_Visible=\"0\"/>"_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    QCOMPARE(grid->model()->columnCount(), 3);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), u"Фильтр"_s);
    QCOMPARE(grid->columnWidth(0), 300);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Код"_s);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), u"W712"_s);
    QVERIFY(grid->isColumnHidden(2));
}

void TestSession::damagedColumnCountLeavesTheColumns_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("no integer") << u"abc"_s;
    QTest::newRow("zero") << u"0"_s;
    // A perfectly good integer, but building that many columns would exhaust the program, so it
    // has to be refused like the other two.
    QTest::newRow("a billion") << u"1000000000"_s;
}

void TestSession::damagedColumnCountLeavesTheColumns()
{
    QFETCH(QString, count);
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"GridLists_Columns.Count=\""_s + count + u"\""_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    // The ten built-in columns remain, beginning with Art.
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->columnCount(), 10);
    QCOMPARE(child<RequestListModel>(*fixture.window, u"model"_s)->columns().at(0).fieldName,
             u"Art"_s);
}

// The sizes of the design, read from the file, are written back as read: the toolkit's menu bar
// and page frame, a pixel or two off the design, are no change of the user's.
void TestSession::designedSizesAreNotRewritten()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    // This first run provides a complete file, in which only the four sizes are then replaced.
    showAndClose(fixture);
    QDomDocument document;
    document.setContent(settingsContent());
    QDomElement main = document.documentElement()
                           .firstChildElement(u"TApplication"_s)
                           .firstChildElement(u"FmMain"_s);
    main.setAttribute(u"FmMain_Width"_s, u"933"_s);
    main.setAttribute(u"FmMain_Height"_s, u"400"_s);
    main.setAttribute(u"PageControl1_Width"_s, u"931"_s);
    main.setAttribute(u"PageControl1_Height"_s, u"379"_s);
    const QByteArray designed = document.toByteArray(2);
    {
        // The block closes the file, so its content is on disk before the next start reads it.
        QFile file(u"sessions_fm"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(designed);
    }

    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QCOMPARE(fixture.window->size(), QSize(933, 400));
    // The precondition of the whole test: the page control really differs from its stored size. If
    // they were equal, an unchanged file would prove nothing.
    QVERIFY(child<QTabWidget>(*fixture.window, u"pages"_s)->size() != QSize(931, 379));
    fixture.window->close();
    QCOMPARE(settingsContent(), designed);

    // A size the user gives is written, the page control's stays as it was read.
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    fixture.window->resize(1000, 600);
    fixture.window->close();
    const QDomElement written = settingsElement(u"TApplication/FmMain"_s);
    QCOMPARE(written.attribute(u"FmMain_Width"_s), u"1000"_s);
    QCOMPARE(written.attribute(u"FmMain_Height"_s), u"600"_s);
    // The resize changes the window's two attributes only; the page control keeps the numbers from
    // the file.
    QCOMPARE(written.attribute(u"PageControl1_Width"_s), u"931"_s);
    QCOMPARE(written.attribute(u"PageControl1_Height"_s), u"379"_s);
}

void TestSession::storedWindowSizeFitsTheScreen_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // Names a rule instead of a size, because three of the four results depend on the file or the
    // screen the test runs on.
    QTest::addColumn<QString>("expected"); // "design", "screen", "least" or "as stored"

    QTest::newRow("as stored") << u"1000"_s << u"600"_s << u"as stored"_s;
    // This still fits an int, so it counts as a size and is cut down to the screen. The "beyond
    // int" row does not parse and gives the design size instead.
    QTest::newRow("largest integer") << u"2147483647"_s << u"2147483647"_s << u"screen"_s;
    QTest::newRow("beyond the screen") << u"20000"_s << u"9000"_s << u"screen"_s;
    QTest::newRow("one pixel") << u"1"_s << u"1"_s << u"least"_s;
    QTest::newRow("zero") << u"0"_s << u"0"_s << u"design"_s;
    QTest::newRow("negative") << u"-5"_s << u"-400"_s << u"design"_s;
    QTest::newRow("no number") << u"wide"_s << u"abc"_s << u"design"_s;
    QTest::newRow("empty") << u""_s << u""_s << u"design"_s;
    // Only whole numbers in plain digits count, so 1e3 is not read as 1000.
    QTest::newRow("fraction") << u"933.5"_s << u"1e3"_s << u"design"_s;
    QTest::newRow("beyond int") << u"4294967296"_s << u"99999999999"_s << u"design"_s;
}

// The whole window, with its menu bar, stays on the screen, and what is saved is the size it
// had.
void TestSession::storedWindowSizeFitsTheScreen()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, expected);
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"FmMain_Width=\""_s + width + u"\" FmMain_Height=\""_s + height + u"\""_s);
    fixture.start();
    MainWindow& window = *fixture.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.contains(window.frameGeometry()));
    // What the window system adds around the window. With 1280 by 800 available and a frame of 10
    // by 30, the largest window is 1270 by 770.
    const QSize frame = window.frameGeometry().size() - window.size();
    if (expected == u"as stored"_s)
        QCOMPARE(window.size(), QSize(width.toInt(), height.toInt()));
    else if (expected == u"screen"_s)
        QCOMPARE(window.size(), available.size() - frame);
    else if (expected == u"least"_s)
        QCOMPARE(window.size(), window.minimumSizeHint());
    else
        QCOMPARE(window.size(), QSize(933, 400));

    window.close();
    const QDomElement written = settingsElement(u"TApplication/FmMain"_s);
    // The size after fitting is what gets saved: a stored width of 1 is replaced by the least
    // width the window really had.
    QCOMPARE(written.attribute(u"FmMain_Width"_s), QString::number(window.width()));
    QCOMPARE(written.attribute(u"FmMain_Height"_s), QString::number(window.height()));
}

// A column the file hides keeps its stored width in the file, and has it when shown again.
void TestSession::hiddenColumnKeepsItsWidth()
{
    MainWindowFixture fixture;
    createRequestTable();
    // Only Item2 is described, although the count says ten; the other columns have nothing stored
    // to restore.
    writeSettings(u"GridLists_Columns.Count=\"10\""_s,
                  u"<GridLists_Columns Item2_Visible=\"0\" Item2_Width=\"150\"/>"_s);
    fixture.start();
    showAndClose(fixture);
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    QVERIFY(grid->isColumnHidden(2));
    const QDomElement columns = settingsElement(u"TApplication/FmMain/GridLists_Columns"_s);
    QCOMPARE(columns.attribute(u"Item2_Visible"_s), u"0"_s);
    QCOMPARE(columns.attribute(u"Item2_Width"_s), u"150"_s);

    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    // Looked up again after the second start, so the check does not rest on a pointer from the
    // first run.
    grid = child<QTableView>(*fixture.window, u"grid"_s);
    grid->setColumnHidden(2, false);
    QCOMPARE(grid->columnWidth(2), 150);
}

void TestSession::storedColumnWidthFitsTheScreen_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("kept");
    // The limit comes from the screen in use. It is inclusive: exactly this width is kept, one
    // pixel more is refused. Unlike the window's size, a column that is too wide is not cut down
    // to fit.
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();

    QTest::newRow("as stored") << u"150"_s << true;
    QTest::newRow("the screen's width") << QString::number(screenWidth) << true;
    QTest::newRow("wider than the screen") << QString::number(screenWidth + 1) << false;
    QTest::newRow("beyond int") << u"99999999999999"_s << false;
    QTest::newRow("largest integer") << u"2147483647"_s << false;
    QTest::newRow("negative") << u"-40"_s << false;
    QTest::newRow("zero") << u"0"_s << false;
    QTest::newRow("no number") << u"wide"_s << false;
    QTest::newRow("empty") << u""_s << false;
    QTest::newRow("fraction") << u"80.5"_s << false;
}

// A width that would hide a column or push it off the screen gives the designed width of the
// column's field, wherever the column stands, and that is what the close writes back.
void TestSession::storedColumnWidthFitsTheScreen()
{
    QFETCH(QString, width);
    QFETCH(bool, kept);
    MainWindowFixture fixture;
    createRequestTable();
    // Name stands before Art here, the reverse of the built-in order, so a fallback chosen by
    // position would give the wrong widths. With "-40" stored, column 0 must get 255 for Name and
    // column 1 must get 80 for Art.
    writeSettings(u"GridLists_Columns.Count=\"2\""_s,
                  u"<GridLists_Columns Item0_FieldName=\"Name\" Item0_Width=\""_s + width +
                      u"\" Item1_FieldName=\"Art\" Item1_Width=\""_s + width + u"\"/>"_s);
    fixture.start();
    showAndClose(fixture);

    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const int nameWidth = kept ? width.toInt() : 255;
    const int partNumberWidth = kept ? width.toInt() : 80;
    QCOMPARE(grid->columnWidth(0), nameWidth);
    QCOMPARE(grid->columnWidth(1), partNumberWidth);
    const QDomElement columns = settingsElement(u"TApplication/FmMain/GridLists_Columns"_s);
    QCOMPARE(columns.attribute(u"Item0_Width"_s), QString::number(nameWidth));
    QCOMPARE(columns.attribute(u"Item1_Width"_s), QString::number(partNumberWidth));
    // A refused width is replaced silently, unlike a refused tick, which is reported.
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// Creates the QApplication that widgets need before any test or data slot runs; the screen query
// in the column width rows relies on it too.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
