// The three writes of a request: what each stores, that each commits and closes the list, and
// what each reports, and the user is shown, when the file, the table or the commit fails.
#include "common/WriteFailureMessages.h"
#include "store/file/FileStore.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "store/values/SearchKey.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

// The tables name a write by this value and perform() carries it out, so one test body covers all
// three.
enum class Operation { Insert, Update, Delete };
// Declares the enum to Qt's meta-type system, through which the test data columns store and check
// their values.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(WriteFailure)

namespace QTest {
// QCOMPARE calls this to print both sides of a mismatch, so a failure shows the number of the
// enumerator. QTest frees the result with delete[], hence the copy from qstrdup rather than a
// pointer into the temporary byte array.
template <> char* toString(const WriteFailure& failure)
{
    return qstrdup(QByteArray::number(int(failure)).constData());
}
} // namespace QTest

namespace {

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;
const QString DeleteFailed = u"Ошибка удаления данных из БД!"_s;
// The leading space belongs to the message and is compared with it.
const QString NoTransaction = u" Не могу создать транзакцию"_s;

// What the editor hands over for a typical request.
RequestValues sample()
{
    RequestValues values;
    values.partNumber = u"W712/75"_s;
    // Mixed case in Cyrillic, and the Ё in the supplier, make the stored search keys differ from
    // the texts, so a key copied without folding would be noticed.
    values.name = u"Фильтр МАСЛЯНЫЙ W712"_s;
    values.customer = u"ООО Ромашка"_s;
    values.supplier = u"Склад ЁЛКА"_s;
    values.currency = u"RUB"_s;
    values.purchasePriceText = u"1500.00"_s;
    values.salePriceText = u"1725.50"_s;
    values.deliveryTerms = u"3-5 дней"_s;
    values.priceDate = QDate(2011, 3, 5);
    values.statusIndex = 3;
    return values;
}

// Runs one of the writes with the sample values on the request with the given Number; an
// insert adds a new request instead.
WriteFailure perform(RequestStore& store, Operation operation, int number)
{
    // Every case returns, so the None after the switch is reached only by a value outside the
    // enum. The update and the delete fill in only the Number of the listed request and leave its
    // other members empty.
    switch (operation) {
    case Operation::Insert:
        return insertRequest(store, sample());
    case Operation::Update:
        return updateRequest(store, sample(), ListedRequest{number, {}, {}});
    case Operation::Delete:
        return deleteRequest(store, ListedRequest{number, {}, {}});
    }
    return WriteFailure::None;
}

// Saves the values both ways the editor can: as a new request (Number 2) and over the existing
// request 1.
bool saveBothWays(RequestStore& store, const RequestValues& values)
{
    // The insert runs first and has to succeed for the update to be tried. The table must hold
    // exactly request 1 beforehand, otherwise the new request does not get Number 2.
    return insertRequest(store, values) == WriteFailure::None &&
           updateRequest(store, values, ListedRequest{1, {}, {}}) == WriteFailure::None;
}

const QStringList AllColumns = {u"Number"_s,  u"Art"_s,    u"ArtInd"_s, u"Name"_s,
                                u"NameInd"_s, u"Who"_s,    u"WhoInd"_s, u"Gde"_s,
                                u"GdeInd"_s,  u"Valuta"_s, u"PriceZ"_s, u"PriceP"_s,
                                u"Srok"_s,    u"DateP"_s,  u"DateZ"_s,  u"Flag1"_s};
// Each text stands before its search key; Valuta and Srok have no key. The order matters to
// storedRow, which lists the values in the order given.
const QStringList TextColumns = {u"Art"_s,    u"ArtInd"_s, u"Name"_s,   u"NameInd"_s, u"Who"_s,
                                 u"WhoInd"_s, u"Gde"_s,    u"GdeInd"_s, u"Valuta"_s,  u"Srok"_s};

// SQL that quotes the columns, which keeps NULL, '' and the storage class of a number apart:
// NULL, '', '1500.00', 1500.0 and 1500 all read differently.
QString quoted(const QStringList& columns)
{
    // For Art and Name this builds quote(Art)||','||quote(Name). quote() turns NULL into the word
    // NULL; without it a single NULL column would make the whole concatenation NULL.
    QStringList parts;
    for (const QString& column : columns)
        parts.append(u"quote("_s + column + u')');
    return parts.join(u"||','||"_s);
}

// The quoted values of some columns of one request, read through a connection of its own.
QString storedRow(int number, const QStringList& columns)
{
    return scalar(u"select "_s + quoted(columns) + u" from T1 where Number = "_s +
                  QString::number(number))
        .toString();
}

// With one column there is no comma to join, so the result is just the quoted value, such as 'RUB'
// with its quotes or 3 without.
QString stored(int number, const QString& column)
{
    return storedRow(number, {column});
}

// Every request in full, in order of Number.
QString tableText()
{
    // The inner select sorts the rows before group_concat joins them, so two calls give equal
    // texts as long as no column of any request has changed.
    return scalar(u"select group_concat(r, ';') from (select "_s + quoted(AllColumns) +
                  u" as r from T1 order by Number)"_s)
        .toString();
}

// Gives the Numbers as "1,2,3", which shows at once which requests were added or removed.
QString numbers()
{
    return scalar(u"select group_concat(Number) from (select Number from T1 order by Number)"_s)
        .toString();
}

// Checks every column the sample writes, leaving out Number and DateZ.
void compareWithSample(int number)
{
    // A mismatch returns from this helper only: the test is marked as failed, but the caller
    // carries on with its next line.
    QCOMPARE(stored(number, u"Art"_s), u"'W712/75'"_s);
    QCOMPARE(stored(number, u"ArtInd"_s), u"'w712/75'"_s);
    QCOMPARE(stored(number, u"Name"_s), u"'Фильтр МАСЛЯНЫЙ W712'"_s);
    // SQLite's built-in lower() folds only ASCII letters by default, so this key needs a
    // Unicode-aware conversion.
    QCOMPARE(stored(number, u"NameInd"_s), u"'фильтр масляный w712'"_s);
    QCOMPARE(stored(number, u"Who"_s), u"'ООО Ромашка'"_s);
    QCOMPARE(stored(number, u"WhoInd"_s), u"'ооо ромашка'"_s);
    QCOMPARE(stored(number, u"Gde"_s), u"'Склад ЁЛКА'"_s);
    // Ё becomes ё and is not merged with е.
    QCOMPARE(stored(number, u"GdeInd"_s), u"'склад ёлка'"_s);
    QCOMPARE(stored(number, u"Valuta"_s), u"'RUB'"_s);
    // The FLOAT columns turn the price texts into real numbers.
    QCOMPARE(stored(number, u"PriceZ"_s), u"1500.0"_s);
    QCOMPARE(stored(number, u"PriceP"_s), u"1725.5"_s);
    QCOMPARE(stored(number, u"Srok"_s), u"'3-5 дней'"_s);
    QCOMPARE(stored(number, u"DateP"_s), u"'2011-03-05'"_s);
    // No quotes around the 3: the status is stored as an integer, not as text.
    QCOMPARE(stored(number, u"Flag1"_s), u"3"_s);
}

// Another program in a read transaction: while it holds its shared lock, our commit cannot get
// the exclusive lock it needs and fails once the busy timeout runs out.
class Reader
{
public:
    Reader() = default;
    // A copy would hold the same two handles, and both destructors would close them.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Lets go of the lock also when a failed check leaves the test early. After an explicit
    // release() the handles are null, which both SQLite calls accept as nothing to do.
    ~Reader() { release(); }

    // A plain BEGIN takes no lock yet; it is the first step of the SELECT that takes the shared
    // one, and the open transaction then keeps it. The path is relative, so the test's working
    // directory must be set up first. The chain stops at the first failure, and release() clears
    // up whatever was opened by then.
    bool hold()
    {
        return sqlite3_open("db", &m_database) == SQLITE_OK &&
               sqlite3_exec(m_database, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(m_database, "SELECT count(*) FROM T1", -1, &m_statement,
                                  nullptr) == SQLITE_OK &&
               sqlite3_step(m_statement) == SQLITE_ROW;
    }

    // Closing the connection ends its read transaction.
    void release()
    {
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is
        // unfinalized, and the connection would stay open with its lock.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        sqlite3_close(m_database);
        m_database = nullptr;
    }

private:
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// The three writes, each with the message its own failure shows.
void addEveryOperation()
{
    // A test that uses these rows fetches the columns by these names. Insert and update share one
    // failure and one message; only the delete has its own.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("insert") << Operation::Insert << WriteFailure::SaveFailed << WriteFailed;
    QTest::newRow("update") << Operation::Update << WriteFailure::SaveFailed << WriteFailed;
    QTest::newRow("delete") << Operation::Delete << WriteFailure::DeleteFailed << DeleteFailed;
}

} // namespace

// Each test builds its own world in a fixed order: a WorkingDirectory first, because the database
// is the relative path "db", then the table and its rows, then the FileStore that is written
// through. Results are read back with scalar() on a separate connection, so they show what was
// committed and not what the store believes. Locals are destroyed in reverse, so the store goes
// before its directory.
class TestRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertStoresEveryColumn();
    void updateRewritesAllButTheKeyAndRequestDate();
    void deleteRemovesOnlyItsRow();
    void textsAreStoredAsGiven_data();
    void textsAreStoredAsGiven();
    void statusDigit_data();
    void statusDigit();
    void requestWithoutStatusIsNotWritten_data();
    void requestWithoutStatusIsNotWritten();
    void priceDate_data();
    void priceDate();
    void missingRowChangesNothing_data();
    void missingRowChangesNothing();

    void everyWriteCommits_data();
    void everyWriteCommits();
    void missingTable_data();
    void missingTable();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void failedCommitSavesNothing_data();
    void failedCommitSavesNothing();
};

void TestRequests::insertStoresEveryColumn()
{
    WorkingDirectory directory;
    createRequestTable();
    FileStore store;

    // The date is taken on both sides of the insert, since midnight may pass in between; either
    // day is then accepted as the request date.
    const QDate before = QDate::currentDate();
    QCOMPARE(insertRequest(store, sample()), WriteFailure::None);
    const QDate after = QDate::currentDate();

    // The first request in an empty table gets Number 1, which the following checks rely on.
    QCOMPARE(numbers(), u"1"_s);
    compareWithSample(1);
    const QString requestDate = stored(1, u"DateZ"_s);
    QVERIFY2(requestDate == u'\'' + DateText(before) + u'\'' ||
                 requestDate == u'\'' + DateText(after) + u'\'',
             qPrintable(requestDate));
}

void TestRequests::updateRewritesAllButTheKeyAndRequestDate()
{
    WorkingDirectory directory;
    createRequestTable();
    // Every field differs from the sample, so a column the update forgets keeps its old value and
    // fails the comparison.
    const Request old = Request()
                            .with(&Request::partNumber, u"OLD"_s)
                            .with(&Request::name, u"Старое"_s)
                            .with(&Request::customer, u"Кто"_s)
                            .with(&Request::supplier, u"Где"_s)
                            .with(&Request::currency, u"USD"_s)
                            .with(&Request::purchasePrice, 1)
                            .with(&Request::salePrice, 2)
                            .with(&Request::deliveryTerms, u"долго"_s)
                            .with(&Request::priceDate, u"2001-01-02"_s)
                            .with(&Request::requestDate, u"2001-01-01"_s)
                            .with(&Request::status, 1);
    // Two equal rows: the update aims at the second, and the first shows whether the condition on
    // Number holds.
    insertRequests({old, old});
    const QString untouched = storedRow(1, AllColumns);
    FileStore store;

    QCOMPARE(updateRequest(store, sample(), ListedRequest{2, {}, {}}), WriteFailure::None);

    compareWithSample(2);
    // The request date is still that of the old row, neither today's nor the price date of the
    // sample.
    QCOMPARE(stored(2, u"DateZ"_s), u"'2001-01-01'"_s);
    QCOMPARE(numbers(), u"1,2"_s);
    QCOMPARE(storedRow(1, AllColumns), untouched);
}

void TestRequests::deleteRemovesOnlyItsRow()
{
    WorkingDirectory directory;
    createRequestTable();
    // The middle row is the one deleted, so a condition that reached too far either way would take
    // a neighbour with it.
    insertRequests({Request().with(&Request::name, u"первая"_s),
                    Request().with(&Request::name, u"вторая"_s),
                    Request().with(&Request::name, u"третья"_s)});
    const QString first = storedRow(1, AllColumns);
    const QString third = storedRow(3, AllColumns);
    FileStore store;

    QCOMPARE(deleteRequest(store, ListedRequest{2, {}, {}}), WriteFailure::None);

    QCOMPARE(numbers(), u"1,3"_s);
    QCOMPARE(storedRow(1, AllColumns), first);
    QCOMPARE(storedRow(3, AllColumns), third);
}

void TestRequests::textsAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("text");

    // A null text from an empty control must still be stored as '' and never as NULL.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << u""_s;
    // The spaces must survive in the search key as well as in the text: nothing is trimmed.
    QTest::newRow("spaces at the ends") << u"  w712  "_s;
    QTest::newRow("only spaces") << u"   "_s;
}

void TestRequests::textsAreStoredAsGiven()
{
    QFETCH(QString, text);

    WorkingDirectory directory;
    createRequestTable();
    // Request 1 has to exist for the update half of saveBothWays; its old part number must be gone
    // afterwards.
    insertRequests({Request().with(&Request::partNumber, u"old"_s)});
    FileStore store;
    RequestValues values;
    values.partNumber = values.name = values.customer = values.supplier = values.currency =
        values.deliveryTerms = text;
    // Set explicitly because a write without a valid status is refused, and the texts would never
    // reach the table.
    values.statusIndex = 0;

    QVERIFY(saveBothWays(store, values));

    // The texts are already lower case, so each search key equals its text.
    const QString expected = QStringList(TextColumns.size(), u'\'' + text + u'\'').join(u',');
    // One quoted copy of the text per column, ten in all, joined by commas just as quoted() joins
    // them. A null text also yields '' here, which is what the "null" row requires.
    QCOMPARE(storedRow(1, TextColumns), expected);
    QCOMPARE(storedRow(2, TextColumns), expected);
}

void TestRequests::statusDigit_data()
{
    QTest::addColumn<int>("statusIndex");
    QTest::addColumn<QString>("status");

    // The whole range of valid statuses; each index is stored as the digit of the same value.
    for (int index = 0; index <= 4; ++index)
        QTest::addRow("%d", index) << index << QString::number(index);
}

void TestRequests::statusDigit()
{
    QFETCH(int, statusIndex);
    QFETCH(QString, status);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::status, 9)}); // a value no status maps to
    FileStore store;
    RequestValues values = sample();
    values.statusIndex = statusIndex;

    QVERIFY(saveBothWays(store, values));

    QCOMPARE(stored(1, u"Flag1"_s), status);
    QCOMPARE(stored(2, u"Flag1"_s), status);
}

// The two values just outside the valid range of 0 to 4, one on each side.
void TestRequests::requestWithoutStatusIsNotWritten_data()
{
    QTest::addColumn<int>("statusIndex");
    QTest::newRow("-1 means none") << -1;
    QTest::newRow("5 is not a status") << 5;
}

// Stored with no status, a request would never be listed again.
void TestRequests::requestWithoutStatusIsNotWritten()
{
    QFETCH(int, statusIndex);
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::status, 2)});
    // Taken before either write, so the last check covers the number of rows as well as every
    // column of the existing one.
    const QString before = tableText();
    FileStore store;
    RequestValues values = sample();
    values.statusIndex = statusIndex;

    QCOMPARE(insertRequest(store, values), WriteFailure::NoStatus);
    QCOMPARE(updateRequest(store, values, ListedRequest{1, {}, {}}), WriteFailure::NoStatus);
    // The refusal has a result of its own, but the user reads the same message as for a failed
    // save.
    QCOMPARE(writeFailureMessage(WriteFailure::NoStatus), WriteFailed);
    QCOMPARE(tableText(), before);
}

void TestRequests::priceDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("priceDate");

    QTest::newRow("date") << QDate(2011, 3, 5) << u"'2011-03-05'"_s;
    QTest::newRow("leap day") << QDate(2012, 2, 29) << u"'2012-02-29'"_s;
    QTest::newRow("date zero") << QDate(1899, 12, 30) << u"'1899-12-30'"_s;
    // A null date and one that does not exist are both stored as 1899-12-30, the same text as the
    // real date in the row above, so the three cannot be told apart afterwards.
    QTest::newRow("null") << QDate() << u"'1899-12-30'"_s;
    QTest::newRow("not in the calendar") << QDate(2011, 2, 30) << u"'1899-12-30'"_s;
}

void TestRequests::priceDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, priceDate);

    WorkingDirectory directory;
    createRequestTable();
    // A date that no row of the table expects, so an update that leaves the column alone is
    // noticed.
    insertRequests({Request().with(&Request::priceDate, u"2000-01-01"_s)});
    FileStore store;
    RequestValues values = sample();
    values.priceDate = date;

    QVERIFY(saveBothWays(store, values));

    QCOMPARE(stored(1, u"DateP"_s), priceDate);
    QCOMPARE(stored(2, u"DateP"_s), priceDate);
}

// The table below holds Numbers 1 and 2, so 99, -1 and 0 all match nothing.
void TestRequests::missingRowChangesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("number");

    QTest::newRow("update 99") << Operation::Update << 99;
    QTest::newRow("delete 99") << Operation::Delete << 99;
    QTest::newRow("update -1") << Operation::Update << -1;
    QTest::newRow("delete 0") << Operation::Delete << 0;
}

void TestRequests::missingRowChangesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(int, number);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests(
        {Request().with(&Request::name, u"первая"_s), Request().with(&Request::name, u"вторая"_s)});
    const QString before = tableText();
    FileStore store;

    // Matching no row is no error for SQL, and it is reported as success: a caller cannot learn
    // from the result that the request was already gone.
    QCOMPARE(perform(store, operation, number), WriteFailure::None);

    QCOMPARE(tableText(), before);
    // Even a write that changed nothing must end its transaction.
    QVERIFY(!store.transaction.isActive());
}

void TestRequests::everyWriteCommits_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("numbersAfter");

    // The write acts on request 1 of two: the insert adds Number 3, the update leaves the Numbers
    // alone, and the delete leaves only 2.
    QTest::newRow("insert") << Operation::Insert << u"1,2,3"_s;
    QTest::newRow("update") << Operation::Update << u"1,2"_s;
    QTest::newRow("delete") << Operation::Delete << u"2"_s;
}

void TestRequests::everyWriteCommits()
{
    QFETCH(Operation, operation);
    QFETCH(QString, numbersAfter);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request(), Request()});
    const QString before = tableText();
    FileStore store;

    // The Number counts only for the update and the delete; the insert ignores it.
    QCOMPARE(perform(store, operation, 1), WriteFailure::None);

    QVERIFY(!store.transaction.isActive());
    // Read through a connection of its own, so the change is there only once committed.
    QVERIFY(tableText() != before);
    QCOMPARE(numbers(), numbersAfter);
}

void TestRequests::missingTable_data()
{
    addEveryOperation();
}

void TestRequests::missingTable()
{
    QFETCH(Operation, operation);
    QFETCH(WriteFailure, failure);
    QFETCH(QString, message);

    // No table is created here, so the transaction can begin and it is the statement itself that
    // fails. That is why the expected result is a failed save or delete and not NoTransaction.
    WorkingDirectory directory;
    FileStore store;

    QCOMPARE(perform(store, operation, 1), failure);

    QCOMPARE(writeFailureMessage(failure), message);
    // The failed write is undone and holds no lock.
    QVERIFY(!store.transaction.isActive());
}

void TestRequests::fileThatCannotBeOpened_data()
{
    addEveryOperation();
}

// Only the operation is fetched from the shared rows: the write fails before its own statement
// runs, so all three give the same result and message.
void TestRequests::fileThatCannotBeOpened()
{
    QFETCH(Operation, operation);

    WorkingDirectory directory;
    // A directory takes the name of the database file, which SQLite then cannot open.
    QVERIFY(QDir().mkdir(u"db"_s));
    FileStore store;

    QCOMPARE(perform(store, operation, 1), WriteFailure::NoTransaction);

    QCOMPARE(writeFailureMessage(WriteFailure::NoTransaction), NoTransaction);
    QVERIFY(!store.connection.isOpen());
}

void TestRequests::failedCommitSavesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<QString>("numbersAfter");

    // The failed write touches request 1, the next one request 2.
    QTest::newRow("insert") << Operation::Insert << WriteFailure::SaveFailed << u"1,2,3"_s;
    QTest::newRow("update") << Operation::Update << WriteFailure::SaveFailed << u"1,2"_s;
    // The failed delete leaves request 1 and the next one removes request 2. If the first were
    // saved late, the table would end up empty.
    QTest::newRow("delete") << Operation::Delete << WriteFailure::DeleteFailed << u"1"_s;
}

// A write reported as not saved is not saved later by the next commit either, and leaves no
// lock behind.
void TestRequests::failedCommitSavesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(WriteFailure, failure);
    QFETCH(QString, numbersAfter);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request(), Request()});
    FileStore store;
    Reader reader;
    // The lock must be held before the write starts; without it the commit would go through and
    // there would be no failure to look at.
    QVERIFY(reader.hold());

    // The statement itself succeeds and only the commit is blocked, so this call lasts as long as
    // the busy timeout. The inactive transaction afterwards shows that the change was rolled back
    // and not left pending.
    QCOMPARE(perform(store, operation, 1), failure);
    QVERIFY(!store.transaction.isActive());

    // Has to come before the next write, which would otherwise run into the same lock.
    reader.release();
    QCOMPARE(perform(store, operation, 2), WriteFailure::None);
    QVERIFY(!store.transaction.isActive());
    // For the insert, a late save of the first request would show here as a fourth Number.
    QCOMPARE(numbers(), numbersAfter);
    // An update changes no Number, so the list above proves nothing for it and the contents are
    // checked instead: request 1 still has no part number, while request 2 holds the sample.
    if (operation == Operation::Update) {
        QCOMPARE(scalar(u"select Art from T1 where Number = 1"_s).toString(), QString());
        compareWithSample(2);
    }
}

QTEST_GUILESS_MAIN(TestRequests)

#include "tst_requests.moc"
