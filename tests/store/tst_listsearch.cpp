// The search index that answers the list once it has been read: exactly the list statement's
// rows for every kind of stored value, fresh after the program's own writes and after those of
// any other program, and the statement alone where the table is not of the index's shape.
#include "common/RadioGroup.h"
#include "store/Requests.h"
#include "store/file/Connection.h"
#include "store/file/FileIdentity.h"
#include "store/file/ListStatement.h"
#include "store/file/Statement.h"
#include "store/file/index/IndexReading.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the window's four edits and its status group hold. One value sets the window in setFilters
// and builds the expected statement in statementNumbers, so both sides ask the same question.
struct Filters {
    QString partNumber;
    QString name;
    QString customer;
    QString supplier;
    // The index of the item in the status group, not the stored code: 0 asks for no status, and
    // any other item asks for the Flag1 one below it, so status(2) lists the requests with Flag1 =
    // 1.
    int status = 0;
};

Filters status(int item)
{
    Filters filters;
    filters.status = item;
    return filters;
}

// The second text narrows a part number that several requests share down to the one a row is
// about.
Filters partNumber(const QString& text, const QString& name = QString())
{
    Filters filters;
    filters.partNumber = text;
    filters.name = name;
    return filters;
}

Filters name(const QString& text, int item = 0)
{
    Filters filters;
    filters.name = text;
    filters.status = item;
    return filters;
}

// Requests whose search keys and statuses are everything a file may hold: NULL, numbers in
// text columns, upper-case ASCII and Cyrillic, bytes that are no UTF-8, a NUL inside a text, the
// wildcards themselves, a blob, and statuses as text, as real numbers and outside the codes; and
// part numbers written with separators (19 to 33): one part in three spellings, a slash,
// Cyrillic letters, separators alone, a real number's point, a blob, bytes that are UTF-8 only
// once a space is gone, a separator before a NUL, separators and look-alike letters of more than
// one byte that are whole only once another separator is gone, look-alike letters with a
// backslash and a percent sign, and capital look-alikes, which the key never holds.
void insertHostileRequests()
{
    createRequestTable();
    // The casts keep the bytes as written, broken or not. In 27 the bytes D1 20 84 become the
    // letter ф once the space is gone; in 29 C2 20 A0 become a no-break space, itself a separator,
    // which leaves 99; in 30 D1 20 80 become a Cyrillic р, searched as a Latin p; in 31 E2 80 2D
    // 93 become an en dash and leave 56 before the stray FF.
    execSql(uR"(insert into T1 (Number, ArtInd, NameInd, WhoInd, GdeInd, Flag1) values
        (1, 'w712', 'фильтр масляный', 'иванов', 'автодок', 0),
        (2, NULL, 'фильтр', 'иванов', 'автодок', 0),
        (3, 'oc 90', NULL, 'петров', 'exist', 1),
        (4, 'oc 91', 'oil', NULL, 'exist', 1),
        (5, 'oc 92', 'oil', 'петров', NULL, 2),
        (6, 'oc 93', 'oil', 'петров', 'exist', NULL),
        (7, 712, 1.5, 'иванов', 'exist', 0),
        (8, 'W712 UPPER', 'OIL FILTER', 'PETROV', 'EXIST', 0),
        (9, cast(x'77d184d184ff' as text), cast(x'd184d184d1' as text), 'a', 'b', 0),
        (10, cast(x'7700373132' as text), 'name', 'x', 'y', 0),
        (11, 'a%b', 'a_b', 'x', 'y', 3),
        (12, x'773731', 'blob', 'x', 'y', 0),
        (13, 'w1', 'status as text', 'x', 'y', '1'),
        (14, 'w2', 'status as real', 'x', 'y', 1.0),
        (15, 'w3', 'status outside', 'x', 'y', 7),
        (16, 'w4', 'negative status', 'x', 'y', -1),
        (17, 'w5', 'ёмкость', 'x', 'y', 0),
        (18, 'w6', 'ЁМКОСТЬ', 'x', 'y', 0),
        (19, '0 986 016 150', 'щётки', 'x', 'y', 0),
        (20, '0-986-016-150', 'щётки', 'x', 'y', 0),
        (21, 'w712/75', 'oil filter', 'x', 'y', 0),
        (22, '0.986.016.150', 'щётки', 'x', 'y', 0),
        (23, 'фм-12/б', 'фильтр', 'x', 'y', 0),
        (24, ' - / . ', 'separators alone', 'x', 'y', 0),
        (25, 0.5, 'real', 'x', 'y', 0),
        (26, x'30203938', 'blob with a space', 'x', 'y', 0),
        (27, cast(x'd12084' as text), 'split letter', 'x', 'y', 0),
        (28, cast(x'2d00302d39' as text), 'separator before a NUL', 'x', 'y', 0),
        (29, cast(x'39c220a039' as text), 'no-break space split by a space', 'x', 'y', 0),
        (30, cast(x'33d1208034' as text), 'Cyrillic letter split by a space', 'x', 'y', 0),
        (31, cast(x'35e2802d9336ff' as text), 'en dash split by a hyphen', 'x', 'y', 0),
        (32, 'вк-12\%', 'Cyrillic look-alikes', 'x', 'y', 0),
        (33, 'ВК' || char(9, 160, 8211) || '13', 'capital look-alikes', 'x', 'y', 0))"_s);
}

// Closes the connection when its owner goes out of scope, also when a failed check leaves the test
// early.
struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// It waits for the program's own readers, the choice lists read in the background among them,
// as the program's connection does.
Database openDatabase(int flags = SQLITE_OPEN_READONLY)
{
    sqlite3* database = nullptr;
    // The name is relative to the working directory of the test. Without the create flag a missing
    // file is an error, not a new empty database.
    sqlite3_open_v2("db", &database, flags, nullptr);
    sqlite3_busy_timeout(database, Connection::BusyTimeoutMs);
    return Database(database);
}

// The same list run by SQLite itself on that connection.
QList<int> statementNumbers(const Filters& filters, sqlite3* database)
{
    RequestFilter filter{filters.partNumber, filters.name, filters.customer, filters.supplier, {}};
    // Item 0 leaves the status unset, so the statement does not ask for one; item 1 asks for Flag1
    // = 0, item 2 for 1.
    if (filters.status > 0)
        filter.status = filters.status - 1;
    // Built by the program's own ListStatement but stepped here directly, so the search index has
    // no part in the expected answer.
    Statement list = ListStatement::prepared(database, filter);
    // The rows keep the statement's order, and comparing the lists checks that order too.
    QList<int> numbers;
    while (list.step())
        numbers.append(sqlite3_column_int(list.handle(), 0));
    return numbers;
}

// The same list run by SQLite itself on a connection of its own.
QList<int> statementNumbers(const Filters& filters)
{
    // A new connection sees what is committed in the file that is named db now, and has SQLite's
    // own LIKE. The temporary lives until the call has returned.
    return statementNumbers(filters, openDatabase().get());
}

// A copy of the requests to be renamed over db later, as a restore from a backup or a sync tool
// does: its two requests are oil filters, which the program's own file lists otherwise.
void makeReplacement()
{
    // This has to run before insertHostileRequests, which creates its table in a file of the same
    // name; the rename below clears the way for it.
    createRequestTable();
    execSql(u"insert into T1 (Number, ArtInd, NameInd, WhoInd, GdeInd, Flag1) values "
            "(1, 'x', 'oil', 'x', 'x', 0), (2, 'x', 'oil filter', 'x', 'x', 0)"_s);
    QVERIFY(QFile::rename(u"db"_s, u"replacement"_s));
}

void renameReplacementOverDb()
{
    // On POSIX systems std::rename replaces an existing target, which QFile::rename refuses to do.
    // Connections already open stay on the old file, now without a name.
    QCOMPARE(std::rename("replacement", "db"), 0);
}

void setFilters(MainWindow& window, const Filters& filters)
{
    child<RadioGroup>(window, u"statusFilter"_s)->setItemIndex(filters.status);
    child<QLineEdit>(window, u"partNumberFilter"_s)->setText(filters.partNumber);
    child<QLineEdit>(window, u"nameFilter"_s)->setText(filters.name);
    child<QLineEdit>(window, u"customerFilter"_s)->setText(filters.customer);
    child<QLineEdit>(window, u"supplierFilter"_s)->setText(filters.supplier);
}

// Lists again with the filters as they are, as a keystroke does.
void typeAndDelete(MainWindow& window)
{
    // The percent sign goes in and Backspace takes it out, so the edit ends with the text it had
    // and the expected list for the same filters still holds.
    QLineEdit* filter = child<QLineEdit>(window, u"customerFilter"_s);
    typeText(filter, u"%"_s);
    QTest::keyClick(filter, Qt::Key_Backspace);
}

// like(pattern, text[, escape]) as an extension may define it: every letter folded, not A to Z
// alone.
void likeFoldingEveryLetter(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    // SQLite's own LIKE folds A to Z alone. Folding both sides first makes Ё and ё equal as well.
    const auto folded = [](sqlite3_value* value) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)))
            .toCaseFolded()
            .toUtf8();
    };
    // The three-argument form carries the character of the ESCAPE clause; zero tells
    // sqlite3_strlike that there is none.
    const unsigned escape = count == 3 ? *sqlite3_value_text(arguments[2]) : 0;
    // The pattern is the first argument, as in SQLite's like(X, Y) for Y LIKE X, and a result of
    // zero means a match.
    const bool matches = sqlite3_strlike(folded(arguments[0]).constData(),
                                         folded(arguments[1]).constData(), escape) == 0;
    sqlite3_result_int(context, matches);
}

// The index counts the statuses from 0, without the filter's item for no status: a request saved
// with 1 is listed under status(2).
RequestValues requestValues(int statusIndex)
{
    RequestValues values;
    values.partNumber = u"NEW 1"_s;
    values.name = u"Насос"_s;
    values.statusIndex = statusIndex;
    return values;
}

} // namespace

// Lets the data functions hand whole sets of filters to their tests.
Q_DECLARE_METATYPE(Filters)

class TestListSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsWhatTheStatementLists_data();
    void listsWhatTheStatementLists();
    void findsAPartNumberHoweverItIsWritten_data();
    void findsAPartNumberHoweverItIsWritten();
    void aPartNumberOfSeparatorsListsAsAnEmptyOne();
    void showsAnotherProgramsCommitAtTheNextKeystroke();
    void readsAgainOnlyOnceAnotherProgramStopsCommitting();
    void showsOwnWritesAtOnce_data();
    void showsOwnWritesAtOnce();
    void followsARolledBackWrite();
    void ownSavesShareTheTextsHeld_data();
    void ownSavesShareTheTextsHeld();
    void aFilterOverTheLikeLimitFailsAsTheStatementDoes();
    void anotherLikeIsLeftToTheStatement_data();
    void anotherLikeIsLeftToTheStatement();
    void tablesOfAnotherShapeAreListedByTheStatement_data();
    void tablesOfAnotherShapeAreListedByTheStatement();
    void tablesPastTheLimitsAreListedByTheStatement_data();
    void tablesPastTheLimitsAreListedByTheStatement();
    void listsOnlyFromTheFileItHasOpen_data();
    void listsOnlyFromTheFileItHasOpen();
    void readsNoIndexFromAnotherFileOfTheSameName();
};

// The rows name no expected requests. SQLite's answer to the same filters is the expectation, so
// each row has only to pick out a kind of value or pattern on which an index could differ.
void TestListSearch::listsWhatTheStatementLists_data()
{
    QTest::addColumn<Filters>("filters");

    QTest::newRow("whole table") << Filters{};
    QTest::newRow("searched, no text") << status(1);
    QTest::newRow("status 1: text and integer, not real") << status(2);
    QTest::newRow("status 3") << status(4);
    // Request 7 was given the number 712 as its part number, and a search for text has to find
    // digits in it.
    QTest::newRow("number in a text column") << partNumber(u"71"_s);
    QTest::newRow("real in a text column") << name(u"1.5"_s);
    QTest::newRow("upper-case ASCII stored") << partNumber(u"w712"_s);
    QTest::newRow("upper-case typed") << name(u"OIL"_s);
    QTest::newRow("Cyrillic") << name(u"МАСЛ"_s);
    QTest::newRow("yo") << name(u"Ём"_s);
    QTest::newRow("bytes that are no UTF-8") << name(u"ф"_s);
    QTest::newRow("before and after a NUL") << partNumber(u"w"_s);
    // Only request 10 has this name, and its 712 stands behind the NUL, so the row turns on how
    // far into the text the search looks.
    QTest::newRow("after a NUL only") << partNumber(u"712"_s, u"name"_s);
    QTest::newRow("typed percent") << partNumber(u"a%b"_s);
    // The underscore stands for any one character: w_1 matches w71 in w712.
    QTest::newRow("typed underscore") << partNumber(u"w_1"_s);
    QTest::newRow("stored wildcards") << name(u"_"_s);
    QTest::newRow("blob") << partNumber(u"w7"_s, u"blob"_s);
    // Of requests 3 to 6 only 6 has all four texts. Each of the others has NULL in one of these
    // columns, and LIKE is not true for NULL. The NULL status of 6 does not matter with item 0.
    QTest::newRow("all four edits") << Filters{u"oc"_s, u"oil"_s, u"пет"_s, u"ex"_s, 0};
    QTest::newRow("nothing matches") << partNumber(u"нет такого"_s);
    QTest::newRow("part number of separators alone") << partNumber(u" - / . "_s);
    QTest::newRow("separators and a wildcard") << partNumber(u"_-"_s);
    // Request 8 holds W712 UPPER, which matches only with its space removed and its ASCII letters
    // folded.
    QTest::newRow("separators stored in upper case") << partNumber(u"w712u"_s);
    // The real 0.5 becomes 05 once its point is removed like any other separator.
    QTest::newRow("a real number's point") << partNumber(u"05"_s);
    QTest::newRow("a blob's space") << partNumber(u"0 98"_s);
    QTest::newRow("UTF-8 once a space is gone") << partNumber(u"ф"_s);
    QTest::newRow("a separator before a NUL") << partNumber(u"-0"_s);
    QTest::newRow("a no-break space once a space is gone") << partNumber(u"99"_s);
    QTest::newRow("a look-alike once a space is gone") << partNumber(u"3p4"_s);
    // Request 31 holds an en dash with a hyphen between its bytes. Removing the hyphen completes
    // the dash, which has to go as well before 5 and 6 meet.
    QTest::newRow("an en dash once a hyphen is gone") << partNumber(u"56"_s);
    QTest::newRow("look-alikes typed in Latin") << partNumber(u"bk1"_s);
    QTest::newRow("look-alikes typed in Cyrillic") << partNumber(u"ВК"_s);
    QTest::newRow("an escaped percent") << partNumber(u"12\\%"_s);
    QTest::newRow("an escaped underscore") << partNumber(u"w\\_"_s);
    QTest::newRow("a backslash at the end") << name(u"s\\"_s);
    QTest::newRow("an escaped percent in a name") << name(u"a\\%"_s);
}

void TestListSearch::listsWhatTheStatementLists()
{
    QFETCH(Filters, filters);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    // The list alone does not tell who made it, as the statement would give the same rows. The
    // count taken here has to grow for the index to have answered.
    const quint64 answered = fixture.fileStore().search.answeredLists();

    setFilters(*fixture.window, filters);
    // Asks for the list once more with the filters all in place, whatever setFilters listed on its
    // way.
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(filters));
    QVERIFY(fixture.fileStore().search.answeredLists() > answered);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestListSearch::findsAPartNumberHoweverItIsWritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("listed");

    // Requests 19, 20 and 22 are written with spaces, hyphens and points, and all three are
    // searched as 0986016150.
    const QList<int> oneOfThreeSpellings{19, 20, 22};
    QTest::newRow("without separators") << u"0986016150"_s << oneOfThreeSpellings;
    QTest::newRow("a hyphen") << u"0-986"_s << oneOfThreeSpellings;
    QTest::newRow("separators at both edges") << u" -0 986 016 150/"_s << oneOfThreeSpellings;
    QTest::newRow("stored with a slash") << u"w71275"_s << QList<int>{21};
    QTest::newRow("a space for the slash") << u"712 75"_s << QList<int>{21};
    QTest::newRow("Cyrillic typed upper") << u"ФМ12Б"_s << QList<int>{23};
    // In 0986016150 the underscore takes the 0 between 986 and 16, although the stored spellings
    // have a separator there too.
    QTest::newRow("a wildcard across removed separators") << u"986_16"_s << oneOfThreeSpellings;
    QTest::newRow("a percent across removed separators") << u"9%1-5"_s << oneOfThreeSpellings;
    // With the separators gone, 16 and 15 touch in 0986016150. The underscore needs a character
    // between them and finds none.
    QTest::newRow("a wildcard stands for no removed separator") << u"16_15"_s << QList<int>{};
    QTest::newRow("a no-break space split by a space") << u"9 9"_s << QList<int>{29};
    // The typed text becomes bk12, and the small Cyrillic вк of request 32 is searched as the
    // Latin bk.
    QTest::newRow("Latin for Cyrillic") << u"BK-12"_s << QList<int>{32};
    QTest::newRow("a backslash before a percent") << u"bk12\\%"_s << QList<int>{32};
    QTest::newRow("a tab, a no-break space and an en dash") << u"\u00a013"_s << QList<int>{33};
    // Request 33 holds capital Cyrillic ВК, which stays Cyrillic in the search, so the Latin
    // letters do not meet it.
    QTest::newRow("capital look-alikes stored are not respelt") << u"bk13"_s << QList<int>{};
}

// The statement and the index alike.
void TestListSearch::findsAPartNumberHoweverItIsWritten()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, listed);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    const quint64 answered = fixture.fileStore().search.answeredLists();

    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), typed);
    QCOMPARE(fixture.listedNumbers(), listed);
    // The numbers are written out in the data, so a mistake shared by the index and the statement
    // shows as well.
    QCOMPARE(statementNumbers(partNumber(typed)), listed);
    QVERIFY(fixture.fileStore().search.answeredLists() > answered);
}

// Every request whose part number is not NULL, separators alone among them.
void TestListSearch::aPartNumberOfSeparatorsListsAsAnEmptyOne()
{
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    const QList<int> unfiltered = fixture.listedNumbers();
    const quint64 answered = fixture.fileStore().search.answeredLists();

    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"- / ."_s);
    QCOMPARE(fixture.listedNumbers(), unfiltered);
    QCOMPARE(statementNumbers(partNumber(u"- / ."_s)), statementNumbers(Filters{}));
    QVERIFY(fixture.fileStore().search.answeredLists() > answered);
    // Nothing is left of this part number without its separators, and an empty text still matches
    // a pattern that asks for nothing.
    QVERIFY(unfiltered.contains(24));
    // A NULL part number matches no pattern, not even the one for an empty edit.
    QVERIFY(!unfiltered.contains(2));
}

void TestListSearch::showsAnotherProgramsCommitAtTheNextKeystroke()
{
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    const Filters oil = name(u"oil"_s);
    setFilters(*fixture.window, oil);
    const QList<int> before = fixture.listedNumbers();

    // The new request has oil in its name and must join the list, so a list kept from before the
    // commit cannot pass.
    execSql(u"insert into T1 (Number, ArtInd, NameInd, WhoInd, GdeInd, Flag1) "
            "values (40, 'x', 'oil pump', 'x', 'x', 0)"_s);
    execSql(u"delete from T1 where Number = 4"_s);
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil));
    QVERIFY(fixture.listedNumbers() != before);

    // Read again, the index answers with the new rows.
    QTRY_VERIFY(fixture.fileStore().search.isReady());
    // Counted once the index is ready again, as the lists made in the meantime are no sign of the
    // new index at work.
    const quint64 answered = fixture.fileStore().search.answeredLists();
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil));
    QVERIFY(fixture.fileStore().search.answeredLists() > answered);
}

void TestListSearch::readsAgainOnlyOnceAnotherProgramStopsCommitting()
{
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    ListSearch& search = fixture.fileStore().search;
    search.setQuietPeriod(50);
    const Filters oil = name(u"oil"_s);
    setFilters(*fixture.window, oil);
    // Another program commits again each time the program looks: the file is never quiet.
    int commits = 0;
    // The name of request 1 changes between oil pump and pump, so each commit moves it into or out
    // of the list for oil, and a list made from older rows is wrong at once.
    const auto commit = [&commits] {
        ++commits;
        execSql(u"update T1 set NameInd = ? where Number = 1"_s,
                {commits % 2 ? u"oil pump"_s : u"pump"_s});
    };
    commit();
    typeAndDelete(*fixture.window);
    // The list just made has noticed the commit. The index is neither read nor used until the file
    // has been quiet for the period set above.
    QVERIFY(search.isWaitingForQuiet());
    // Committed before the wait is over, so that the first look finds the file changed again and
    // sends the signal connected below.
    commit();
    const QMetaObject::Connection committing =
        connect(&search, &ListSearch::fileStillChanging, this, commit);

    for (int look = 0; look < 5; ++look) {
        const int before = commits;
        // Waiting runs the event loop, in which the search looks at the file, reports it still
        // changing and so causes the next commit.
        QTRY_VERIFY(commits > before);
        QVERIFY(!search.isReading());
        QVERIFY(!search.isReady());
        typeAndDelete(*fixture.window);
        // While the index waits, the list still has to show the newest commit, and the statement
        // supplies it.
        QCOMPARE(fixture.listedNumbers(), statementNumbers(oil));
    }

    // With no more commits the file becomes quiet, and the index has to be read without any
    // further request.
    disconnect(committing);
    QTRY_VERIFY(search.isReady());
    const quint64 answered = search.answeredLists();
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil));
    QVERIFY(search.answeredLists() > answered);
}

void TestListSearch::showsOwnWritesAtOnce_data()
{
    QTest::addColumn<QString>("write");

    // Each changes which requests "Ищу" lists.
    QTest::newRow("insert a searched request") << u"insert"_s;
    QTest::newRow("update a searched request to found") << u"update"_s;
    QTest::newRow("delete a searched request") << u"delete"_s;
}

void TestListSearch::showsOwnWritesAtOnce()
{
    QFETCH(QString, write);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    const Filters filters = status(1);
    setFilters(*fixture.window, filters);
    const QList<int> before = fixture.listedNumbers();
    const quint64 answered = fixture.fileStore().search.answeredLists();

    FileStore& store = fixture.fileStore();
    // The filter lists Flag1 = 0. The insert adds a request with that status, the update moves
    // request 17 from it to 1, and the delete removes request 1, so each write changes the list.
    const WriteFailure failure =
        write == u"insert"_s   ? insertRequest(store, requestValues(0))
        : write == u"update"_s ? updateRequest(store, requestValues(1), ListedRequest{17, {}, {}})
                               : deleteRequest(store, ListedRequest{1, {}, {}});
    QCOMPARE(failure, WriteFailure::None);
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(filters));
    QVERIFY(fixture.listedNumbers() != before);
    // There was no wait for a new reading: the index has taken over the program's own write and
    // answers the very next list.
    QVERIFY(fixture.fileStore().search.answeredLists() > answered);
}

void TestListSearch::followsARolledBackWrite()
{
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    const Filters pump = name(u"pump"_s);
    setFilters(*fixture.window, pump);
    // No name holds pump yet, so whatever is listed later comes from the write below.
    QVERIFY(fixture.listedNumbers().isEmpty());

    FileStore& store = fixture.fileStore();
    store.transaction.makeActive();
    // Written on the program's own connection and not committed. Other connections cannot see it,
    // which is why the expected list below is given as a number and not asked of statementNumbers.
    store.connection.execute("update T1 set NameInd = 'pump' where Number = 1");
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), QList<int>{1});

    store.transaction.rollBack();
    typeAndDelete(*fixture.window);
    // The index has to give up the name it took from the open transaction, or request 1 would
    // still be listed.
    QCOMPARE(fixture.listedNumbers(), statementNumbers(pump));
    QVERIFY(fixture.listedNumbers().isEmpty());
}

void TestListSearch::ownSavesShareTheTextsHeld_data()
{
    QTest::addColumn<QString>("write");

    QTest::newRow("one request saved with status 1 over and over") << u"update"_s;
    QTest::newRow("one request added over and over") << u"insert"_s;
}

void TestListSearch::ownSavesShareTheTextsHeld()
{
    QFETCH(QString, write);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    ListSearch& search = fixture.fileStore().search;
    // The filter for Flag1 = 1, the status that requestValues(1) saves, so each save is within the
    // list.
    const Filters found = status(2);
    setFilters(*fixture.window, found);
    FileStore& store = fixture.fileStore();
    // Each save shows in the list at once, as the editor's does.
    const auto saveAndList = [&] {
        const WriteFailure failure =
            write == u"update"_s ? updateRequest(store, requestValues(1), ListedRequest{17, {}, {}})
                                 : insertRequest(store, requestValues(1));
        typeAndDelete(*fixture.window);
        return failure;
    };
    // The first save may bring texts the index does not hold yet, so they are counted only after
    // it. From then on each save repeats the same texts.
    QCOMPARE(saveAndList(), WriteFailure::None);
    const qsizetype texts = search.indexedTexts();
    const quint64 answered = search.answeredLists();

    for (int save = 2; save <= 300; ++save)
        QCOMPARE(saveAndList(), WriteFailure::None);
    // After 299 more saves the count is the same: an equal text is held once, however many saves
    // bring it, and a long session does not make the index grow with them.
    QCOMPARE(search.indexedTexts(), texts);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(found));
    QVERIFY(search.answeredLists() > answered);
}

void TestListSearch::aFilterOverTheLikeLimitFailsAsTheStatementDoes()
{
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    // The limit belongs to the program's connection, where the statement would fail on it. The
    // index compares texts itself and has to keep to the same limit, or it would list where the
    // statement reports an error. Six bytes still allow "%oilf%".
    sqlite3_limit(fixture.fileStore().connection.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 6);

    // The fifth letter makes the pattern "%oilfi%" one byte too long.
    typeText(child<QLineEdit>(*fixture.window, u"nameFilter"_s), u"oilfi"_s);
    QCOMPARE(fixture.dialogs.shown, (QStringList{u"Ошибка чтения данных из БД!"_s,
                                                 u"Ошибка при выполнении процедуры выборки!"_s}));
    // The list of the shorter filter must not stay as if it were the answer to the longer one.
    QVERIFY(!fixture.model().isListed());
}

void TestListSearch::anotherLikeIsLeftToTheStatement_data()
{
    QTest::addColumn<QString>("like");
    QTest::addColumn<Filters>("filters");

    // Each filter lists other requests under that LIKE than under SQLite's own.
    QTest::newRow("case_sensitive_like") << u"case sensitive"_s << name(u"oil"_s);
    // With every letter folded, ём also finds ЁМКОСТЬ of request 18, which SQLite's own LIKE
    // leaves out.
    QTest::newRow("a LIKE folding every letter") << u"folding every letter"_s << name(u"ём"_s);
}

void TestListSearch::anotherLikeIsLeftToTheStatement()
{
    QFETCH(QString, like);
    QFETCH(Filters, filters);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.startWithSearchIndex();
    ListSearch& search = fixture.fileStore().search;
    sqlite3* connection = fixture.fileStore().connection.handle();
    if (like == u"case sensitive"_s)
        fixture.fileStore().connection.execute("pragma case_sensitive_like = on");
    else
        for (const int arguments : {2, 3})
            QCOMPARE(sqlite3_create_function(connection, "like", arguments, SQLITE_UTF8, nullptr,
                                             likeFoldingEveryLetter, nullptr, nullptr),
                     SQLITE_OK);
    const quint64 answered = search.answeredLists();

    setFilters(*fixture.window, filters);
    typeAndDelete(*fixture.window);
    // The other LIKE exists on the program's connection alone, so the expected list has to be
    // asked there.
    QCOMPARE(fixture.listedNumbers(), statementNumbers(filters, connection));
    // A new connection still has SQLite's own LIKE. The two answers differ, which proves that the
    // filter can tell them apart.
    QVERIFY(fixture.listedNumbers() != statementNumbers(filters));
    // The count has not moved: the index stood back and left both lists to the statement.
    QCOMPARE(search.answeredLists(), answered);

    // The pragma defines SQLite's own LIKE again: the index answers.
    fixture.fileStore().connection.execute("pragma case_sensitive_like = off");
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(filters));
    QVERIFY(search.answeredLists() > answered);
}

void TestListSearch::tablesOfAnotherShapeAreListedByTheStatement_data()
{
    QTest::addColumn<QString>("schema");

    const QString columns = u"ArtInd, NameInd, WhoInd, GdeInd, Flag1, Art, Name, Who, Gde, "
                            "Valuta, PriceZ, PriceP, Srok, DateP, DateZ"_s;
    // The rows go into the table Requests, and T1 only shows them.
    QTest::newRow("a view") << u"create table Requests (Number INTEGER PRIMARY KEY, %1); "
                               "create view T1 as select * from Requests"_s.arg(columns);
    QTest::newRow("without rowid") << u"create table T1 (Number INTEGER PRIMARY KEY, %1) "
                                      "without rowid"_s.arg(columns);
    // Only the exact type INTEGER makes a primary key another name for the rowid. With INT the
    // table has a rowid of its own beside Number.
    QTest::newRow("key not the rowid")
        << u"create table T1 (Number INT PRIMARY KEY, %1)"_s.arg(columns);
    // Number is a plain column here. The rows inserted as 3, 1 and 2 get the rowids 1, 2 and 3, so
    // taking one for the other would list the wrong requests.
    QTest::newRow("keys that differ from the rowids")
        << u"create table T1 (Number INTEGER, %1)"_s.arg(columns);
    // A trigger changes rows beyond those the program's own write names, which an index that
    // follows that write alone could miss.
    QTest::newRow("a trigger") << u"create table T1 (Number INTEGER PRIMARY KEY, %1); "
                                  "create trigger Stamp after insert on T1 begin "
                                  "update T1 set Valuta = 'x' where Number = new.Number; end"_s.arg(
                                      columns);
}

void TestListSearch::tablesOfAnotherShapeAreListedByTheStatement()
{
    QFETCH(QString, schema);
    MainWindowFixture fixture;
    execSql(schema);
    const QString table = schema.contains(u"view"_s) ? u"Requests"_s : u"T1"_s;
    execSql(u"insert into %1 (Number, ArtInd, NameInd, WhoInd, GdeInd, Flag1) values "
            "(3, 'a', 'oil', 'x', 'y', 0), (1, 'b', 'oil filter', 'x', 'y', 0), "
            "(2, 'c', 'pump', 'x', 'y', 0)"_s.arg(table));
    fixture.store = std::make_unique<FileStore>();
    // Set before the window is made, so that it is the shape of the table that keeps the index
    // away and not its three rows.
    fixture.fileStore().search.setMinimumRows(0);
    fixture.window = std::make_unique<MainWindow>(*fixture.store);
    // An index still being read is not ready either, so the checks below mean something only once
    // the attempt is over.
    QTRY_VERIFY(!fixture.fileStore().search.isReading());

    const Filters oil = name(u"oil"_s, 1);
    setFilters(*fixture.window, oil);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil));
    // Requests 1 and 3 are oil, so the comparison above is not one of two empty lists.
    QVERIFY(!fixture.listedNumbers().isEmpty());
    QVERIFY(!fixture.fileStore().search.isReady());
    QCOMPARE(fixture.fileStore().search.answeredLists(), quint64(0));
}

void TestListSearch::tablesPastTheLimitsAreListedByTheStatement_data()
{
    // Added to the number of rows in the table to give the row limit: -1 sets it one row too low,
    // and 0 just lets the table in.
    QTest::addColumn<qsizetype>("rowsAboveTable");
    QTest::addColumn<qsizetype>("textBytes");
    QTest::addColumn<QString>("write");

    const qsizetype anyTexts = SearchLimits().textBytes;
    QTest::newRow("more rows than the limit") << qsizetype(-1) << anyTexts << QString();
    QTest::newRow("texts past the limit") << qsizetype(0) << qsizetype(16) << QString();
    // The limit equals the rows in the table, so the index is read at first and a single added
    // request is one too many.
    QTest::newRow("an own insert passes the row limit") << qsizetype(0) << anyTexts << u"insert"_s;
    // A name of 1000 letters, where the fixture's texts take a few hundred bytes.
    QTest::newRow("an own update passes the text limit")
        << qsizetype(0) << qsizetype(1000) << u"update"_s;
}

void TestListSearch::tablesPastTheLimitsAreListedByTheStatement()
{
    QFETCH(qsizetype, rowsAboveTable);
    QFETCH(qsizetype, textBytes);
    QFETCH(QString, write);
    MainWindowFixture fixture;
    insertHostileRequests();
    fixture.store = std::make_unique<FileStore>();
    ListSearch& search = fixture.fileStore().search;
    search.setMinimumRows(0);
    // The limits have to be in place before the window is made and the index read.
    search.setLimits(
        {scalar(u"select count(*) from T1"_s).toLongLong() + rowsAboveTable, textBytes});
    fixture.window = std::make_unique<MainWindow>(*fixture.store);
    QTRY_VERIFY(!search.isReading());
    // Without a write the table is past a limit from the start and no index may come of the
    // reading. With one, the index has to be ready first, so that it is the write that ends it.
    QCOMPARE(search.isReady(), !write.isEmpty());

    RequestValues values = requestValues(0);
    if (write == u"insert"_s) {
        QCOMPARE(insertRequest(*fixture.store, values), WriteFailure::None);
    } else if (write == u"update"_s) {
        values.name = QString(1000, u'x');
        QCOMPARE(updateRequest(*fixture.store, values, ListedRequest{17, {}, {}}),
                 WriteFailure::None);
    }
    const Filters all;
    setFilters(*fixture.window, all);
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(all));
    // Going past a limit may lead to another reading. Once that is over as well, there must still
    // be no index.
    QTRY_VERIFY(!search.isReading());
    QVERIFY(!search.isReady());
}

void TestListSearch::listsOnlyFromTheFileItHasOpen_data()
{
    QTest::addColumn<bool>("indexReadFirst");

    QTest::newRow("replaced before the index is read") << false;
    QTest::newRow("replaced while the index answers") << true;
}

void TestListSearch::listsOnlyFromTheFileItHasOpen()
{
    QFETCH(bool, indexReadFirst);
    MainWindowFixture fixture;
    // Comes first, since both files are created under the name db.
    makeReplacement();
    insertHostileRequests();
    if (indexReadFirst)
        fixture.startWithSearchIndex();
    else
        fixture.start();
    ListSearch& search = fixture.fileStore().search;
    // With no minimum, the small number of requests cannot be the reason for an index that is not
    // ready at the end.
    search.setMinimumRows(0);
    // A writer that had begun on the old file commits to it after the rename.
    const Database oldFile = openDatabase(SQLITE_OPEN_READWRITE);
    QCOMPARE(sqlite3_exec(oldFile.get(),
                          "begin; insert into T1 (Number, ArtInd, NameInd, WhoInd, GdeInd, Flag1) "
                          "values (40, 'x', 'oil pump', 'x', 'x', 0)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    renameReplacementOverDb();
    QCOMPARE(sqlite3_exec(oldFile.get(), "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    // Taken after the replacement, as in the second row the index may have answered lists before
    // it.
    const quint64 answered = search.answeredLists();

    const Filters oil = name(u"oil"_s);
    setFilters(*fixture.window, oil);
    // The program goes on listing the file it has open, with request 40 that was committed there
    // after the rename.
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil, oldFile.get()));
    QTRY_VERIFY(!search.isWaitingForQuiet() && !search.isReading());
    typeAndDelete(*fixture.window);
    QCOMPARE(fixture.listedNumbers(), statementNumbers(oil, oldFile.get()));
    // The replacement lists its requests 1 and 2 for oil, so a list read from the file now named
    // db would show.
    QVERIFY(fixture.listedNumbers() != statementNumbers(oil));
    // An index would be read through the name db, which now leads to the other file, so none may
    // be ready and the statement answers alone.
    QVERIFY(!search.isReady());
    QCOMPARE(search.answeredLists(), answered);
}

// The name may lead to another file between the program's look and the worker's opening.
void TestListSearch::readsNoIndexFromAnotherFileOfTheSameName()
{
    WorkingDirectory directory;
    makeReplacement();
    insertHostileRequests();
    const Database programFile = openDatabase();
    // Taken while the name and the open connection still lead to the same file. It stands for what
    // the program knows when it sends the worker to read.
    const std::optional<FileIdentity> identity = openFileIdentity(programFile.get());
    QVERIFY(identity);
    // Stays false throughout, so neither reading can end because it was cancelled.
    const std::atomic_bool cancelled = false;
    // With the right file in place the same call reads an index, so the refusal below comes from
    // the rename alone.
    QCOMPARE(readIndex("db", *identity, SearchLimits(), cancelled).outcome,
             IndexReading::Outcome::Read);

    renameReplacementOverDb();
    // The identity is not given any more once the name leads to another file than the one the
    // connection has open.
    QVERIFY(!openFileIdentity(programFile.get()));
    // The worker is given the old identity, finds another file under the name and says so instead
    // of returning that file's rows.
    QCOMPARE(readIndex("db", *identity, SearchLimits(), cancelled).outcome,
             IndexReading::Outcome::OtherFile);
}

// The tests make a MainWindow and type into its edits, and widgets need the QApplication this
// macro creates.
QTEST_MAIN(TestListSearch)
#include "tst_listsearch.moc"
