// Colouring the grid by status: the highlight switch, loading the colours, choosing one with a
// label, and what a cell looks like.
#include "app/list/RequestListModel.h"
#include "app/settings/XmlSessions.h"
#include "common/ClickableLabel.h"
#include "common/Contrast.h"
#include "common/RadioGroup.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ColoursUnreadable = u"Ошибка чтения цветов!"_s;

// The background stays an invalid colour for a row that is not selected, as it is looked at for
// the current row only.
struct CellLook {
    QColor text;
    QColor background;
};

// The colours a cell of the grid is drawn with, as the grid's painting would set them.
CellLook lookOf(const MainWindow& window, int row, bool selected)
{
    const QTableView* grid = child<QTableView>(window, u"grid"_s);
    QStyleOptionViewItem option;
    // The option starts out with the grid's own palette and the row's state, so whatever styleCell
    // leaves untouched is the grid's look.
    option.palette = grid->palette();
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    window.highlighting().styleCell(option, grid->model()->index(row, 0));
    // A selected cell takes its text colour from another palette role, so reading Text there would
    // miss a change.
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    return {option.palette.color(text),
            selected ? option.palette.color(QPalette::Highlight) : QColor()};
}

QColor colourOf(const QString& text, const QPalette& palette)
{
    // The text must be a known colour, as value() is taken without a check. The palette is passed
    // along for names such as clGrayText, which follow the system's colours.
    return toQColor(colorFromText(text).value(), palette);
}

void startWithStatuses(MainWindowFixture& fixture)
{
    // The tests rely on this order: row 0 has status 0, row 1 status 2, and row 2 the unknown
    // status 7.
    createRequestTable();
    insertRequests({Request().with(&Request::status, 0), Request().with(&Request::status, 2),
                    Request().with(&Request::status, 7)});
    fixture.start();
    // Item 0 lists every status, without which the row with status 7 would be left out.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
}

} // namespace

// The tests turn highlightCheck on, which loads the stored colours, and then look at the three
// places they show: the cells as styleCell sets them or as painted, the labels beside the switch,
// and the stored settings. startWithStatuses gives most of them the same three rows.
class TestHighlight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offLeavesTheGridsLook();
    void colouredByStatus_data();
    void colouredByStatus();
    void aStatusThatIsNoWholeNumberIsNone_data();
    void aStatusThatIsNoWholeNumberIsNone();
    void currentRowIsFilledWithTheSelectionColour();
    void labelsFollowTheSwitch();
    void choosingAColourStoresIt_data();
    void choosingAColourStoresIt();
    void brokenColourStopsTheLoad();
};

void TestHighlight::offLeavesTheGridsLook()
{
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const QPalette palette = grid->palette();

    for (bool selected : {false, true}) {
        // Row 1 has status 2, which does get a colour once the switch is on, so an unchanged look
        // here is due to the switch.
        const CellLook look = lookOf(*fixture.window, 1, selected);
        QCOMPARE(look.text, palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (selected)
            QCOMPARE(look.background, palette.color(QPalette::Highlight));
    }
}

void TestHighlight::colouredByStatus_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("colour");
    QTest::newRow("searched, red darkened on silver") << 0 << u"clRed"_s;
    QTest::newRow("told, grey") << 1 << u"clGrayText"_s;
    // An empty colour name stands for the grid's own text colours.
    QTest::newRow("no such status") << 2 << QString();
}

// Default colours; a status none of 0 to 4 keeps the grid's own text colours.
void TestHighlight::colouredByStatus()
{
    QFETCH(int, row);
    QFETCH(QString, colour);
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    const QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    const QPalette palette = grid->palette();

    const CellLook plain = lookOf(*fixture.window, row, false);
    const CellLook current = lookOf(*fixture.window, row, true);
    const QColor silver = colourOf(u"clSilver"_s, palette);
    // The current row is filled with silver whatever its status, even one without a colour.
    QCOMPARE(current.background, silver);
    if (colour.isEmpty()) {
        QCOMPARE(plain.text, palette.color(QPalette::Text));
        QCOMPARE(current.text, palette.color(QPalette::HighlightedText));
    } else {
        // The chosen colour everywhere but on the current row, where it is only darkened as far
        // as it must be to read on silver.
        const QColor chosen = colourOf(colour, palette);
        QCOMPARE(plain.text, chosen);
        QVERIFY(contrastRatio(current.text, silver) >= ReadableContrast);
        // Together with the lightness below this shows that the colour was only darkened: the hue
        // stays and the lightness never rises. A grey has no hue, which Qt gives as -1, so it must
        // stay grey.
        QCOMPARE(current.text.hslHue(), chosen.hslHue());
        QVERIFY(current.text.lightness() <= chosen.lightness());
    }
    // An empty record means that the default colours loaded without the error message.
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestHighlight::aStatusThatIsNoWholeNumberIsNone_data()
{
    // The values are SQL literals put into the statement as they are, which is why the texts bring
    // their own quotes.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("status"); // -1: none
    QTest::newRow("a letter") << u"'x'"_s << -1;
    QTest::newRow("an empty text") << u"''"_s << -1;
    QTest::newRow("a digit after a letter") << u"'x1'"_s << -1;
    // Neither half may be rounded or cut to a status, though 2 and 3 would both be valid ones.
    QTest::newRow("two and a half") << u"2.5"_s << -1;
    QTest::newRow("three and a half") << u"3.5"_s << -1;
    QTest::newRow("three as a real") << u"3.0"_s << 3;
}

// The stored value is read whole before it is taken for a status: one that is no whole number
// has no colour, opens the editor with no status chosen, and is listed under "Все" alone.
void TestHighlight::aStatusThatIsNoWholeNumberIsNone()
{
    QFETCH(QString, stored);
    QFETCH(int, status);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::partNumber, u"S1"_s)});
    // Written by a statement of its own, since the value has to reach the table exactly as given,
    // and before the start, so that the first reading of the list meets it.
    execSql(u"update T1 set Flag1 = "_s + stored);
    fixture.start();
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    auto* statusFilter = child<RadioGroup>(*fixture.window, u"statusFilter"_s);
    // "Все", then each status's own list.
    statusFilter->setItemIndex(0);
    QCOMPARE(fixture.model().rowCount(), 1);
    const QPalette palette = child<QTableView>(*fixture.window, u"grid"_s)->palette();
    const QColor text = lookOf(*fixture.window, 0, false).text;
    if (status < 0)
        QCOMPARE(text, palette.color(QPalette::Text));
    else
        QVERIFY(text != palette.color(QPalette::Text));

    // -2 is neither a status nor the -1 of no choice, so the comparison also fails if the editor
    // never opened.
    int chosen = -2;
    // The script has to be queued before the trigger, because the editor is modal and holds the
    // call until it is closed. It rejects the editor, so nothing is stored.
    fixture.dialogs.modalScripts.append([&chosen](QDialog& editor) {
        chosen = child<RadioGroup>(editor, u"statusChoice"_s)->itemIndex();
        editor.reject();
    });
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(chosen, status);

    for (int shown = 0; shown <= 4; ++shown) {
        // Item 0 is "Все", so status n stands at item n + 1. For the stored 3.0 only item 4 lists
        // the row, and for the others none does.
        statusFilter->setItemIndex(shown + 1);
        QCOMPARE(fixture.model().rowCount(), shown == status ? 1 : 0);
    }
}

void TestHighlight::currentRowIsFilledWithTheSelectionColour()
{
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    fixture.window->show();
    // The grid is grabbed and its cells measured below, which needs a window that is laid out and
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    // The cell lies in column 1 while the current index is in column 0, so this shows that the
    // whole row is filled and not just one cell.
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));

    const QImage shown = grid->viewport()->grab().toImage();
    // The point is three pixels in from the right edge at half the height, to meet the background
    // rather than the text. The colour is silver.
    QCOMPARE(shown.pixelColor(cell.right() - 3, cell.center().y()), QColor(192, 192, 192));
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(false);
    const QImage plain = grid->viewport()->grab().toImage();
    // With the switch off the same point has the grid's own selection colour again.
    QCOMPARE(plain.pixelColor(cell.right() - 3, cell.center().y()),
             grid->palette().color(QPalette::Highlight));
}

void TestHighlight::labelsFollowTheSwitch()
{
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    MainWindow& window = *fixture.window;
    const QList<ClickableLabel*> labels{child<ClickableLabel>(window, u"statusColourLabel0"_s),
                                        child<ClickableLabel>(window, u"statusColourLabel1"_s),
                                        child<ClickableLabel>(window, u"statusColourLabel2"_s),
                                        child<ClickableLabel>(window, u"statusColourLabel3"_s),
                                        child<ClickableLabel>(window, u"statusColourLabel4"_s),
                                        child<ClickableLabel>(window, u"selectionColourLabel"_s)};

    child<QCheckBox>(window, u"highlightCheck"_s)->setChecked(true);
    QVERIFY(window.highlighting().on);
    // isHidden() is used because the window is never shown in this test: isVisible() would be
    // false for every label whatever the switch does.
    for (const ClickableLabel* label : labels)
        QVERIFY(!label->isHidden());
    QCOMPARE(child<ClickableLabel>(window, u"selectionColourLabel"_s)
                 ->palette()
                 .color(QPalette::WindowText),
             colourOf(u"clRed"_s, window.palette()));
    QCOMPARE(
        child<ClickableLabel>(window, u"selectionColourLabel"_s)->palette().color(QPalette::Window),
        QColor(192, 192, 192));
    // Without this a label leaves its background unpainted, and the silver set in its palette
    // would not be seen.
    QVERIFY(child<ClickableLabel>(window, u"selectionColourLabel"_s)->autoFillBackground());
    QCOMPARE(child<ClickableLabel>(window, u"statusColourLabel2"_s)
                 ->palette()
                 .color(QPalette::WindowText),
             colourOf(u"clGrayText"_s, window.palette()));
    QCOMPARE(child<ClickableLabel>(window, u"statusColourLabel0"_s)->toolTip(),
             u"Нажмите для выбора цвета"_s);
    // Only the status labels are checked to carry the hint; the selection label has none, though a
    // click on it chooses a colour as well.
    QVERIFY(child<ClickableLabel>(window, u"selectionColourLabel"_s)->toolTip().isEmpty());

    child<QCheckBox>(window, u"highlightCheck"_s)->setChecked(false);
    QVERIFY(!window.highlighting().on);
    for (const ClickableLabel* label : labels)
        QVERIFY(label->isHidden());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestHighlight::choosingAColourStoresIt_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("storedName");
    // An empty optional stands for a cancelled colour dialog.
    QTest::addColumn<std::optional<QColor>>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a named colour")
        << u"statusColourLabel3"_s << u"c3"_s << std::optional(QColor(255, 0, 0)) << u"clRed"_s;
    // A colour without a name is stored as hexadecimal with blue first and red last: red 1, green
    // 2 and blue 3 give $00030201.
    QTest::newRow("any other colour")
        << u"statusColourLabel3"_s << u"c3"_s << std::optional(QColor(1, 2, 3)) << u"$00030201"_s;
    // Cancelling leaves the value the setting had, here the default grey.
    QTest::newRow("cancelled") << u"statusColourLabel2"_s << u"c2"_s << std::optional<QColor>()
                               << u"clGrayText"_s;
    QTest::newRow("searching") << u"statusColourLabel0"_s << u"c0"_s
                               << std::optional(QColor(0, 0, 255)) << u"clBlue"_s;
    QTest::newRow("found") << u"statusColourLabel1"_s << u"c1"_s << std::optional(QColor(0, 0, 0))
                           << u"clBlack"_s;
    QTest::newRow("arrived") << u"statusColourLabel4"_s << u"c4"_s
                             << std::optional(QColor(255, 255, 255)) << u"clWhite"_s;
    QTest::newRow("selection") << u"selectionColourLabel"_s << u"cs"_s
                               << std::optional(QColor(255, 255, 0)) << u"clYellow"_s;
}

void TestHighlight::choosingAColourStoresIt()
{
    QFETCH(QString, label);
    QFETCH(QString, storedName);
    QFETCH(std::optional<QColor>, chosen);
    QFETCH(QString, stored);
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    fixture.moveCursorTo(2);
    // Taken after the switch and the cursor move, so that only the runs caused by the click are
    // counted below.
    const int runs = fixture.listRuns;
    fixture.dialogs.colorAnswers = {chosen};

    QTest::mouseClick(fixture.window->findChild<ClickableLabel*>(label), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(fixture.dialogs.shown[0].startsWith(u"colour: "_s));
    QCOMPARE(fixture.window->sessionSettings->storedValue(storedName), stored);
    // The list is read again exactly once, after a cancelled dialog too.
    QCOMPARE(fixture.listRuns, runs + 1);
    // Reading the list again must not send the user back to the first row.
    QCOMPARE(fixture.currentPosition(), 2);
}

// The colours before the broken one take their stored values; the broken one and those after
// it keep what they had.
void TestHighlight::brokenColourStopsTheLoad()
{
    MainWindowFixture fixture;
    startWithStatuses(fixture);
    XmlSessions& settings = *fixture.window->sessionSettings;
    // The values are stored before the switch is turned on, as that is when they are read. c1 is
    // left alone and keeps its default, and "red" is not a colour name that can be read.
    settings.setStoredValue(u"c0"_s, u"clBlue"_s);
    settings.setStoredValue(u"c2"_s, u"red"_s);
    settings.setStoredValue(u"c3"_s, u"clYellow"_s);

    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    QCOMPARE(fixture.dialogs.shown, QStringList{ColoursUnreadable});
    const Highlighting& highlighting = fixture.window->highlighting();
    // The highlight stays on in spite of the message.
    QVERIFY(highlighting.on);
    QCOMPARE(highlighting.status[0], colorFromText(u"clBlue"_s).value());
    QCOMPARE(highlighting.status[1], colorFromText(u"clGreen"_s).value());
    // c3 comes after the broken c2 and is never reached, so its valid yellow is not taken.
    QVERIFY(highlighting.status[3] != colorFromText(u"clYellow"_s).value());
    // The label still has the default red although status[0] is already blue: a load that stops
    // half-way does not recolour the labels.
    QCOMPARE(child<ClickableLabel>(*fixture.window, u"statusColourLabel0"_s)
                 ->palette()
                 .color(QPalette::WindowText),
             colourOf(u"clRed"_s, fixture.window->palette()));

    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(false);
    // Turning the switch off reads the colours as well, so the same message comes a second time.
    QCOMPARE(fixture.dialogs.shown, (QStringList{ColoursUnreadable, ColoursUnreadable}));
}

QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
