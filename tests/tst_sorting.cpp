// The list sorted by a column in the window: a click on the column's title sorts up, then down,
// then back to the stored order, and the order survives filtering, saving and the next start.
// How the store orders values is in tst_store, its two ways of sorting in tst_filestore.
#include "app/MainWindow.h"
#include "editor/RequestEditor.h"
#include "store/Schema.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sorts are checked through the window itself: a test stores its values, starts the window, clicks
// a column title and compares the request numbers then listed with the expected ones. Requests are
// numbered from 1 in the order their values are inserted, so a list such as 4, 5, 3 reads as
// positions in the test row's values. The rows must be stored before startShown, and the grid must
// be on screen before clickTitle works out where to click. The default locale is shared by the
// whole process, so it is set before the fixture is built and put back after each test.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

// A field the grid lacks gives -1, the same value the header reports when no column is sorted.
int columnOf(const MainWindowFixture& fixture, const QString& field)
{
    const QList<GridColumn>& columns = fixture.model().columns();
    for (int column = 0; column < columns.size(); ++column) {
        if (columns[column].fieldName == field)
            return column;
    }
    return -1;
}

void clickTitle(const MainWindowFixture& fixture, const QString& field)
{
    QHeaderView* header = fixture.grid().horizontalHeader();
    const int column = columnOf(fixture, field);
    // The middle of the title keeps the click off the section's edges, where a header starts a
    // resize instead. A section at 120 that is 80 wide is clicked at x = 160.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Must return void: a failed QVERIFY leaves by a plain return, which ends this helper but not the
// test that called it.
void startShown(MainWindowFixture& fixture)
{
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
}

void insertValues(const QString& field, const QVariantList& values)
{
    createRequestTable();
    insertColumnValues(field, values);
}

QList<int> storedOrder(int count)
{
    QList<int> numbers;
    for (int number = 1; number <= count; ++number)
        numbers.append(number);
    return numbers;
}

} // namespace

class TestSorting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, even a failed one. theOrderIsKeptForTheNextStart sets no
    // locale and would otherwise inherit Russian from the test before it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void aClickSortsUpThenDownThenAsStored_data();
    void aClickSortsUpThenDownThenAsStored();
    void theOrderSurvivesFilteringAndSaving();
    void theOrderIsKeptForTheNextStart_data();
    void theOrderIsKeptForTheNextStart();
};

void TestSorting::aClickSortsUpThenDownThenAsStored_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<int>>("ascending");
    QTest::addColumn<QList<int>>("descending");

    // By code units ё comes after я, which would put request 1 behind request 2; the alphabet puts
    // ёрш right after ель.
    QTest::newRow("Russian alphabet, ё with е")
        << Russian << Schema::Name
        << QVariantList{u"ёрш"_s, u"яма"_s, u"ель"_s, u"Арбуз"_s, u"бумага"_s}
        << QList<int>{4, 5, 3, 1, 2} << QList<int>{2, 1, 3, 5, 4};
    // By code units the capital B would come first, giving 2, 3, 1.
    QTest::newRow("English, letter case aside")
        << English << Schema::Name << QVariantList{u"cherry"_s, u"Banana"_s, u"apple"_s}
        << QList<int>{3, 2, 1} << QList<int>{1, 2, 3};
    QTest::newRow("C locale, code units")
        << QLocale::c() << Schema::Name << QVariantList{u"b"_s, u"é"_s, u"a"_s, u"B"_s}
        << QList<int>{4, 3, 1, 2} << QList<int>{2, 1, 3, 4};
    // The text counts as 12.5 and so falls between 10 and 100; compared as texts, 100 would come
    // before 9.5.
    QTest::newRow("numbers as numbers, NULL first, a decimal comma text")
        << Russian << Schema::SalePrice << QVariantList{10, 9.5, QVariant(), 100, u"12,50"_s}
        << QList<int>{3, 2, 1, 5, 4} << QList<int>{4, 5, 1, 2, 3};
    QTest::newRow("dates as dates, a day count among texts")
        << English << Schema::RequestDate
        << QVariantList{45000, u"2022-05-01"_s, u"2023-12-31"_s, QVariant()}
        << QList<int>{4, 2, 1, 3} << QList<int>{3, 1, 2, 4};
    // Compared as plain text, the leading blank would put request 3 first.
    QTest::newRow("a date with a time of day, or blanks around, as its day")
        << English << Schema::RequestDate
        << QVariantList{u"2011-03-05 12:00:00"_s, u"2009-07-05"_s, u" 2010-01-01"_s}
        << QList<int>{2, 3, 1} << QList<int>{1, 3, 2};
    // Descending is not ascending reversed: that would give 3, 1, 4, 2 and turn the equal names
    // round.
    QTest::newRow("ties in stored order both ways")
        << Russian << Schema::Customer << QVariantList{u"Б"_s, u"А"_s, u"Б"_s, u"А"_s}
        << QList<int>{2, 4, 1, 3} << QList<int>{1, 3, 2, 4};
}

void TestSorting::aClickSortsUpThenDownThenAsStored()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, field);
    QFETCH(QVariantList, values);
    QFETCH(QList<int>, ascending);
    QFETCH(QList<int>, descending);
    QLocale::setDefault(locale);
    MainWindowFixture fixture;
    insertValues(field, values);
    startShown(fixture);
    QHeaderView* header = fixture.grid().horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), -1);

    clickTitle(fixture, field);
    QCOMPARE(fixture.listedNumbers(), ascending);
    QCOMPARE(header->sortIndicatorSection(), columnOf(fixture, field));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    clickTitle(fixture, field);
    QCOMPARE(fixture.listedNumbers(), descending);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    clickTitle(fixture, field);
    QCOMPARE(fixture.listedNumbers(), storedOrder(int(values.size())));
    QCOMPARE(header->sortIndicatorSection(), -1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// The cursor stays on its request when the list is sorted, filtered and saved.
void TestSorting::theOrderSurvivesFilteringAndSaving()
{
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    insertValues(Schema::Name, {u"Д"_s, u"Б"_s, u"Г"_s, u"В"_s});
    // Only requests 1 and 3 will match the filter typed below.
    execSql(u"update T1 set Art = 'W712', ArtInd = 'W712' where Number in (1, 3)"_s);
    startShown(fixture);
    clickTitle(fixture, Schema::Name);
    fixture.moveCursorTo(3); // "Г", request 3
    QCOMPARE(fixture.listedNumbers(), (QList<int>{2, 4, 3, 1}));

    // Stored order would be 1, 3, so 3, 1 shows that the filtered list is still sorted by name.
    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"w7"_s);
    QCOMPARE(fixture.listedNumbers(), (QList<int>{3, 1}));

    // Queued before F2 is pressed, because the modal editor holds up the key press until it is
    // closed.
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        retype(child<QLineEdit>(window, u"nameEdit"_s), u"Я"_s);
        child<QPushButton>(window, u"okButton"_s)->click();
    });
    QTest::keyClick(&fixture.grid(), Qt::Key_F2);
    // Renamed from Г to Я, request 3 moves behind request 1, whose name is Д. The cursor has to
    // move with it: left on the first row, it would be on request 1.
    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 3}));
    QCOMPARE(fixture.currentValue(Schema::Number).asInteger(), 3);
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
}

void TestSorting::theOrderIsKeptForTheNextStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("listed");

    QTest::newRow("down by a column") << u"Who DESC"_s << QList<int>{1, 3, 2};
    QTest::newRow("letter case and blanks aside") << u"  Who   asc "_s << QList<int>{2, 3, 1};
    // An unusable setting leaves the stored order 1, 2, 3, which differs from both sorted orders,
    // 2, 3, 1 and 1, 3, 2.
    QTest::newRow("a column the grid has not") << u"Nothing ASC"_s << QList<int>{1, 2, 3};
    QTest::newRow("no direction") << u"Who"_s << QList<int>{1, 2, 3};
    QTest::newRow("another direction") << u"Who SIDEWAYS"_s << QList<int>{1, 2, 3};
}

void TestSorting::theOrderIsKeptForTheNextStart()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, listed);
    MainWindowFixture fixture;
    insertValues(Schema::Customer, {u"В"_s, u"А"_s, u"Б"_s});
    startShown(fixture);
    clickTitle(fixture, Schema::Customer);
    fixture.window->close();
    QFile settings(u"sessions_fm"_s);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QByteArray content = settings.readAll();
    settings.close();
    // Guards the replacement below, which does nothing when the text is absent. The saved
    // ascending order would then stay, and the row expecting 2, 3, 1 would pass without testing
    // its own text.
    QVERIFY(content.contains("GridLists_Sort=\"Who ASC\""));

    content.replace("GridLists_Sort=\"Who ASC\"", "GridLists_Sort=\"" + stored.toUtf8() + '"');
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(content);
    // Closing flushes the buffered text, so the second start reads the edited settings.
    settings.close();
    // The first window is destroyed before the second start, while the fixture and its stored
    // requests stay.
    fixture.window.reset();
    startShown(fixture);
    QCOMPARE(fixture.listedNumbers(), listed);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestSorting)
#include "tst_sorting.moc"
