// The request list: the four text filters and the status filter, when the list statement
// runs, clearing the filters, and reopening the list in place.
#include "common/RadioGroup.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SelectFailed = u"Ошибка при выполнении процедуры выборки!"_s;

// Requests 1 to 8; request 7 has no name key, so no filter ever lists it.
void insertFilterRequests()
{
    // Kept const and reused as the base of each row: a field that with() does not name keeps its
    // default, and the default status is the one the filter lists at index 1.
    const Request request;
    // The tests expect requests by number, and the numbers follow the order of this list. A new
    // request belongs at the end, since one put in between would shift every expected list below.
    insertRequests({
        request.with(&Request::partNumber, u"W712"_s)
            .with(&Request::name, u"Фильтр МАСЛЯНЫЙ"_s)
            .with(&Request::customer, u"Иванов"_s)
            .with(&Request::supplier, u"Автодок"_s),
        request.with(&Request::partNumber, u"OC 90"_s)
            .with(&Request::name, u"Oil Filter"_s)
            .with(&Request::customer, u"PETROV"_s)
            .with(&Request::supplier, u"Exist"_s)
            .with(&Request::status, 1),
        request.with(&Request::partNumber, u"6205-2RS"_s)
            .with(&Request::name, u"Подшипник ёмкий"_s)
            .with(&Request::customer, u"ООО Ромашка"_s)
            .with(&Request::supplier, u"Подшипник.ру"_s),
        request.with(&Request::partNumber, u"A_B"_s)
            .with(&Request::name, u"Колодки 100%"_s)
            .with(&Request::status, 3),
        request.with(&Request::partNumber, u"AxB"_s).with(&Request::name, u"Колодки"_s),
        request.with(&Request::partNumber, u"Z9"_s).with(&Request::status, 7),
        request.with(&Request::partNumber, u"N0"_s),
        request.with(&Request::partNumber, u"0 986 016 150"_s)
            .with(&Request::name, u"Щётки генератора"_s)
            .with(&Request::customer, u"Сидоров"_s)
            .with(&Request::supplier, u"Exist"_s)
            .with(&Request::status, 2),
    });
    // Done after the insert, because the row has to exist first. In SQL a NULL matches no pattern,
    // not even a bare %, so request 7 is absent even from the rows that type no text.
    execSql(u"update T1 set NameInd = NULL where Number = 7"_s);
}

// Requests 9 to 11, after those: part numbers written with other separators and in Cyrillic
// letters, and a backslash in a name; all arrived ("Приехало"), which no other request is.
void insertSpellingRequests()
{
    // A stored 4 is picked by filter index 5, so these requests stay out of the rows that filter
    // by index 1, 2 or 4 and show up in those of index 0.
    const Request arrived = Request().with(&Request::status, 4);
    insertRequests({
        arrived.with(&Request::partNumber, u"77\u00a0123\t45\u20136\\7"_s)
            .with(&Request::name, u"back\\slash"_s),
        arrived.with(&Request::partNumber, u"ВК-12"_s).with(&Request::name, u"Колодки 1000"_s),
        arrived.with(&Request::partNumber, u"BK 12"_s),
    });
}

} // namespace

// Each test makes the fixture first, then the request table, and calls start() last, because
// start() already runs the list. The two tests that leave the table out do so to get a list that
// failed to open. fixture.listRuns still reads 0 after start(), so it counts the runs that a test
// itself causes.
class TestListFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its rows by the _data suffix, so the two have to be renamed
    // together.
    void filtersTheList_data();
    void filtersTheList();
    void runsTheListOncePerKeystroke();
    void clearingRunsTheListOncePerFilledEdit();
    void pickingTheSelectedStatusRunsNothing();
    void triesAgainAfterAFailedList();
    void refreshKeepsTheCursorOnItsRequest_data();
    void refreshKeepsTheCursorOnItsRequest();
    void refreshOfAnEmptyListKeepsItEmpty();
    void refreshOfAClosedListFailsQuietly();
    void filterEditsTakeAtMostAThousandCharacters_data();
    void filterEditsTakeAtMostAThousandCharacters();
};

void TestListFilters::filtersTheList_data()
{
    // "edit" is the object name of the line edit to type into, "status" the index in the status
    // group and "listed" the expected request numbers in list order. Index 0 means all statuses;
    // any other index lists the stored code one below it, so index 4 lists code 3.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("listed");

    QTest::newRow("all statuses, no text")
        << u"partNumberFilter"_s << QString() << 0 << QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    QTest::newRow("searched, no text")
        << u"partNumberFilter"_s << QString() << 1 << QList<int>{1, 3, 5};
    QTest::newRow("found") << u"partNumberFilter"_s << QString() << 2 << QList<int>{2};
    QTest::newRow("ordered") << u"partNumberFilter"_s << QString() << 4 << QList<int>{4};
    // SQLite's own LIKE folds case for ASCII letters alone. The stored name has МАСЛЯНЫЙ in
    // capitals, so the lower and mixed case rows would find nothing if matching were left to that.
    QTest::newRow("name lower case") << u"nameFilter"_s << u"масл"_s << 1 << QList<int>{1};
    QTest::newRow("name upper case") << u"nameFilter"_s << u"МАСЛ"_s << 1 << QList<int>{1};
    QTest::newRow("name mixed case") << u"nameFilter"_s << u"Масл"_s << 1 << QList<int>{1};
    QTest::newRow("ё is not е") << u"nameFilter"_s << u"ЕМК"_s << 1 << QList<int>{};
    QTest::newRow("ё typed upper") << u"nameFilter"_s << u"ЁМК"_s << 1 << QList<int>{3};
    QTest::newRow("latin name") << u"nameFilter"_s << u"FILTER"_s << 0 << QList<int>{2};
    QTest::newRow("part number") << u"partNumberFilter"_s << u"w7"_s << 1 << QList<int>{1};
    QTest::newRow("who") << u"customerFilter"_s << u"petr"_s << 0 << QList<int>{2};
    QTest::newRow("where") << u"supplierFilter"_s << u"ПОДШ"_s << 1 << QList<int>{3};
    // A typed percent stays a wildcard: 6%S spans the 2052R in the middle of 62052RS.
    QTest::newRow("typed percent") << u"partNumberFilter"_s << u"6%S"_s << 1 << QList<int>{3};
    // The underscore stands for any one character, so AxB is found along with A_B.
    QTest::newRow("typed underscore") << u"partNumberFilter"_s << u"a_b"_s << 0 << QList<int>{4, 5};
    // Request 6 stores status 7, which no button of the group stands for, so it is looked up under
    // index 0.
    QTest::newRow("status outside the codes")
        << u"partNumberFilter"_s << u"z"_s << 0 << QList<int>{6};
    QTest::newRow("nothing matches") << u"partNumberFilter"_s << u"нет"_s << 0 << QList<int>{};
    // Spaces, hyphens, dots and slashes count in neither the part number nor its filter.
    QTest::newRow("part number typed without its spaces")
        << u"partNumberFilter"_s << u"0986016150"_s << 0 << QList<int>{8};
    QTest::newRow("part number typed with other separators")
        << u"partNumberFilter"_s << u"0-986.016/150"_s << 0 << QList<int>{8};
    QTest::newRow("part number stored with a hyphen")
        << u"partNumberFilter"_s << u"62052RS"_s << 0 << QList<int>{3};
    // Once its separators are dropped this filter is empty and has to behave like no text, not
    // like a text that nothing contains.
    QTest::newRow("part number of separators alone")
        << u"partNumberFilter"_s << u" - / . "_s << 0 << QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    // The wildcard has to stand for the 0 in 986016. In the stored "986 016" a space and a 0 lie
    // between 986 and 16, two characters, so this matches only when the stored side loses its
    // separators too.
    QTest::newRow("a wildcard across removed separators")
        << u"partNumberFilter"_s << u"986_16"_s << 0 << QList<int>{8};
    QTest::newRow("tab, no-break space, en dash and backslash")
        << u"partNumberFilter"_s << u"771234567"_s << 0 << QList<int>{9};
    QTest::newRow("a no-break space typed")
        << u"partNumberFilter"_s << u"77\u00a0123"_s << 0 << QList<int>{9};
    QTest::newRow("an en dash typed")
        << u"partNumberFilter"_s << u"45\u20136"_s << 0 << QList<int>{9};
    // Cyrillic letters that look like Latin ones are one letter in a part number.
    QTest::newRow("Latin finds Cyrillic")
        << u"partNumberFilter"_s << u"BK12"_s << 0 << QList<int>{10, 11};
    QTest::newRow("Cyrillic finds Latin")
        << u"partNumberFilter"_s << u"вк12"_s << 0 << QList<int>{10, 11};
    QTest::newRow("Cyrillic typed upper")
        << u"partNumberFilter"_s << u"ВК 12"_s << 0 << QList<int>{10, 11};
    QTest::newRow("mixed letters") << u"partNumberFilter"_s << u"bК-1"_s << 0 << QList<int>{10, 11};
    // A backslash makes a wildcard match itself.
    QTest::newRow("escaped underscore")
        << u"partNumberFilter"_s << u"a\\_b"_s << 0 << QList<int>{4};
    // Here % matches any ending, so "Колодки 1000" is listed beside "Колодки 100%"; the escaped
    // form in the next row leaves just the name with a real percent sign.
    QTest::newRow("percent as a wildcard")
        << u"nameFilter"_s << u"100%"_s << 0 << QList<int>{4, 10};
    QTest::newRow("escaped percent") << u"nameFilter"_s << u"100\\%"_s << 0 << QList<int>{4};
    // The counterpart of "typed percent": 6%S finds request 3, but once escaped the % has to be in
    // the part number itself.
    QTest::newRow("escaped percent where none is stored")
        << u"partNumberFilter"_s << u"6\\%S"_s << 0 << QList<int>{};
    // A backslash escapes only when % or _ follows it. Before any other character it is compared
    // as text, which finds back\slash.
    QTest::newRow("a backslash elsewhere in a name is itself")
        << u"nameFilter"_s << u"k\\s"_s << 0 << QList<int>{9};
    QTest::newRow("a backslash elsewhere in a part number is a separator")
        << u"partNumberFilter"_s << u"w\\712"_s << 0 << QList<int>{1};
    // The other filters still compare every character.
    QTest::newRow("name with its space") << u"nameFilter"_s << u"l f"_s << 0 << QList<int>{2};
    QTest::newRow("name without its space") << u"nameFilter"_s << u"lf"_s << 0 << QList<int>{};
    QTest::newRow("who without its space")
        << u"customerFilter"_s << u"ооором"_s << 0 << QList<int>{};
    QTest::newRow("where without its dot") << u"supplierFilter"_s << u"кру"_s << 0 << QList<int>{};
    QTest::newRow("where with its dot") << u"supplierFilter"_s << u"к.ру"_s << 0 << QList<int>{3};
}

// Drives the real controls instead of the model, so a row covers the way from the edit and the
// status group to the listed rows.
void TestListFilters::filtersTheList()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QList<int>, listed);
    MainWindowFixture fixture;
    createRequestTable();
    insertFilterRequests();
    insertSpellingRequests();
    fixture.start();

    // Index 1 is selected from the start, so for rows with status 1 this changes nothing, and with
    // no text typed the list checked is the one start() ran.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(status);
    typeText(fixture.window->findChild<QLineEdit*>(edit), typed);
    QCOMPARE(fixture.listedNumbers(), listed);
    // The grid's own model has to hold as many rows as the list, so that the user sees what was
    // checked above.
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->rowCount(), listed.size());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestListFilters::runsTheListOncePerKeystroke()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertFilterRequests();
    fixture.start();

    typeText(child<QLineEdit>(*fixture.window, u"nameFilter"_s), u"фи"_s);
    // One run for "ф" and one for "фи".
    QCOMPARE(fixture.listRuns, 2);
    QCOMPARE(fixture.listedNumbers(), QList<int>{1});
    QCOMPARE(fixture.currentPosition(), 1);
}

void TestListFilters::clearingRunsTheListOncePerFilledEdit()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertFilterRequests();
    fixture.start();
    // setText() runs the list as typing does, hence the counter is set back to 0 once both edits
    // are filled.
    child<QLineEdit>(*fixture.window, u"partNumberFilter"_s)->setText(u"w"_s);
    child<QLineEdit>(*fixture.window, u"supplierFilter"_s)->setText(u"а"_s);
    fixture.listRuns = 0;

    QTest::mouseClick(child<QPushButton>(*fixture.window, u"clearFiltersButton"_s), Qt::LeftButton);
    // Emptying the two filled edits costs one run each; the two that were empty do not change and
    // so cost none.
    QCOMPARE(fixture.listRuns, 2);
    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 3, 5}));

    QTest::mouseClick(child<QPushButton>(*fixture.window, u"clearFiltersButton"_s), Qt::LeftButton);
    // The counter was not reset, so still reading 2 means that the second click, with nothing left
    // to clear, ran no list.
    QCOMPARE(fixture.listRuns, 2);
    // Clearing covers the text filters and leaves the status selection alone, which is also why
    // requests 1, 3 and 5 were listed above and not all of them.
    QCOMPARE(child<RadioGroup>(*fixture.window, u"statusFilter"_s)->itemIndex(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestListFilters::pickingTheSelectedStatusRunsNothing()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();

    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(1);
    QCOMPARE(fixture.listRuns, 0);
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(2);
    QCOMPARE(fixture.listRuns, 1);
}

void TestListFilters::triesAgainAfterAFailedList()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    MainWindowFixture fixture;
    fixture.start();
    // Starting without the table already reports errors; they are dropped so that the next check
    // sees those of the status change alone.
    fixture.dialogs.shown.clear();

    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    QCOMPARE(fixture.dialogs.shown,
             (QStringList{u"Ошибка чтения данных из БД!"_s, u"Ошибка обновления списка!"_s}));
    QVERIFY(!fixture.model().isListed());

    createRequestTable();
    insertRequests({Request()});
    fixture.dialogs.shown.clear();
    // A % alters the filter text, which makes the list run again, yet it matches any part number,
    // so the new request has to appear.
    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"%"_s);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QCOMPARE(fixture.listedNumbers(), QList<int>{1});
}

void TestListFilters::refreshKeepsTheCursorOnItsRequest_data()
{
    // Rows count from 1, and row 0 is the position in an empty list. "change" is SQL run behind
    // the window's back, null for no change.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<int>("numberAfter");

    // Under "Ищу" rows 1 to 3 list the requests 1, 3 and 5; "Приехало" lists none.
    QTest::newRow("row whose number equals its position") << 1 << 1 << QString() << 1 << 1;
    QTest::newRow("row whose number differs from its position") << 1 << 2 << QString() << 2 << 3;
    // Requests 3 and 5 remain, so request 3 moves up from row 2 to row 1 and the cursor has to
    // follow it.
    QTest::newRow("a request before it is gone")
        << 1 << 2 << u"delete from T1 where Number = 1"_s << 1 << 3;
    // Requests 1 and 5 remain. With its request gone the cursor keeps its position, row 2, which
    // now holds request 5.
    QTest::newRow("its own request is gone")
        << 1 << 2 << u"delete from T1 where Number = 3"_s << 2 << 5;
    QTest::newRow("an empty list gains a request")
        << 5 << 0 << u"update T1 set Flag1 = 4 where Number = 2"_s << 1 << 2;
    // With a single new request the first and last rows are the same; two tell them apart, and the
    // cursor goes to the last.
    QTest::newRow("an empty list gains requests")
        << 5 << 0 << u"update T1 set Flag1 = 4 where Number in (2, 5)"_s << 2 << 5;
}

void TestListFilters::refreshKeepsTheCursorOnItsRequest()
{
    QFETCH(int, status);
    QFETCH(int, row);
    QFETCH(QString, change);
    QFETCH(int, rowAfter);
    QFETCH(int, numberAfter);
    MainWindowFixture fixture;
    createRequestTable();
    insertFilterRequests();
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(status);
    fixture.moveCursorTo(row);
    // Makes sure the cursor really stood where the row says before the change, or the check after
    // the refresh would prove little.
    QCOMPARE(fixture.currentPosition(), row);
    if (!change.isEmpty())
        execSql(change); // another copy of the program on the same file

    QVERIFY(fixture.list().refresh());
    QCOMPARE(fixture.currentPosition(), rowAfter);
    QCOMPARE(fixture.currentValue(u"Number"_s).asInteger(), numberAfter);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestListFilters::refreshOfAnEmptyListKeepsItEmpty()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();

    QVERIFY(fixture.list().refresh());
    // A list that ran and found nothing counts as listed, unlike one whose statement failed.
    QVERIFY(fixture.model().isListed());
    QCOMPARE(fixture.model().rowCount(), 0);
}

void TestListFilters::refreshOfAClosedListFailsQuietly()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    MainWindowFixture fixture;
    fixture.start();
    fixture.dialogs.shown.clear();

    // With no open list to reopen, refresh() reports failure through its result alone, whereas a
    // filter change in the same state shows two messages.
    QVERIFY(!fixture.list().refresh());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestListFilters::filterEditsTakeAtMostAThousandCharacters_data()
{
    QTest::addColumn<QString>("edit");
    // The limit belongs to each edit separately, so each gets its own row.
    for (const char* edit : {"partNumberFilter", "nameFilter", "customerFilter", "supplierFilter"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// A pasted page is cut to the edit's limit, far below the longest pattern SQLite accepts, so
// that the list still runs; a filter that long lists nothing, as any text no request holds.
void TestListFilters::filterEditsTakeAtMostAThousandCharacters()
{
    QFETCH(QString, edit);
    MainWindowFixture fixture;
    createRequestTable();
    insertFilterRequests();
    fixture.start();
    auto* filter = fixture.window->findChild<QLineEdit*>(edit);
    // In UTF-8 this is 120000 bytes, above SQLite's default pattern limit of 50000; the 1000
    // letters that are kept take 2000.
    QGuiApplication::clipboard()->setText(QString(60000, u'ж'));

    filter->paste();
    QCOMPARE(filter->text(), QString(1000, u'ж'));
    // The paste arrives as one change of the text, so it runs the list once, not once per
    // character.
    QCOMPARE(fixture.listRuns, 1);
    QVERIFY(fixture.model().isListed());
    QCOMPARE(fixture.listedNumbers(), QList<int>{});
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// The tests use widgets and the clipboard, so they need a full GUI application object.
QTEST_MAIN(TestListFilters)
#include "tst_listfilters.moc"
