// What only the request file's store has, seen through its parts: the writes when the file, its
// table or the commit fails; the editor's choice lists held in memory, exactly what the three
// statements give for every kind of value SQLite stores, given up as soon as another program
// commits and never used for a table they do not know; and the two ways of sorting, which come
// out as SQLite's ORDER BY with the same comparison. tst_store checks the file as the program
// uses it.
#include "common/WriteFailureMessages.h"
#include "store/Requests.h"
#include "store/Schema.h"
#include "store/UndoWrite.h"
#include "store/choices/ChoiceLists.h"
#include "store/file/FileStore.h"
#include "tests/support/FileHolder.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreCases.h"
#include "tests/support/StoreComparisons.h"

#include <QCollator>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

enum class Operation { Insert, Update, Delete };
Q_DECLARE_METATYPE(Operation)

namespace {

const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

constexpr std::array<ChoiceList, 3> Lists{ChoiceList::Customers, ChoiceList::Suppliers,
                                          ChoiceList::Currencies};

// Runs one of the writes on the request with the key; an insert adds a new request instead.
WriteFailure perform(RequestStore& store, Operation operation, qint64 key)
{
    switch (operation) {
    case Operation::Insert:
        return insertRequest(store, typedRequest(u"W712"_s));
    case Operation::Update:
        return updateRequest(store, typedRequest(u"W712"_s), ListedRequest{key, {}, {}});
    case Operation::Delete:
        return deleteRequest(store, ListedRequest{key, {}, {}});
    }
    return WriteFailure::None;
}

QString storedKeys()
{
    return scalar(u"select group_concat(Number) from (select Number from T1 order by Number)"_s)
        .toString();
}

// The three writes, each with the message its own failure shows.
void addEveryOperation()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<QString>("message");
    const QString writeFailed = u"Ошибка записи данных в БД!"_s;
    QTest::newRow("insert") << Operation::Insert << WriteFailure::SaveFailed << writeFailed;
    QTest::newRow("update") << Operation::Update << WriteFailure::SaveFailed << writeFailed;
    QTest::newRow("delete") << Operation::Delete << WriteFailure::DeleteFailed
                            << u"Ошибка удаления данных из БД!"_s;
}

// The list's statement run by SQLite itself on a connection of its own, each value as text.
QStringList statementTexts(ChoiceList list)
{
    const QString sql =
        u"SELECT DISTINCT %1 FROM T1 order by %1;"_s.arg(ChoiceLists::columnOf(list));
    sqlite3* database = nullptr;
    sqlite3_open_v2("db", &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr);
    QStringList texts;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_NULL)
            texts.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return texts;
}

void compareEveryList(RequestStore& store)
{
    for (ChoiceList list : Lists)
        QCOMPARE(store.choiceTexts(list), statementTexts(list));
}

// Every kind of value a text column may hold: an empty text, NULL, texts that differ only past
// a NUL or in bytes that are no UTF-8, bytes above 0x7F that order after ASCII, a blob beside a
// text of the same bytes, and duplicates.
void insertOddValues()
{
    insertRequests({Request(), Request(), Request(), Request(), Request(), Request(), Request()});
    const QStringList values{u"'Петров'"_s,
                             u"''"_s,
                             u"NULL"_s,
                             u"x'61'"_s,
                             u"'a'"_s,
                             u"'a'||char(0)||'b'"_s,
                             u"cast(x'61ff' as text)"_s};
    for (int row = 0; row < values.size(); ++row) {
        for (const QString& column : {u"Who"_s, u"Gde"_s, u"Valuta"_s})
            execSql(u"update T1 set %1 = %2 where Number = %3"_s.arg(
                column, values[(row + column.size()) % values.size()], QString::number(row + 1)));
    }
    execSql(u"insert into T1 (Who, Gde, Valuta, Flag1) select Who, Valuta, Gde, 0 from T1"_s);
    execSql(u"update T1 set Who = 'Zeta', Gde = 'Ёлка' where Number = 1"_s);
}

// The request table with the customer column declared otherwise.
QString requestTable(const QString& customerDeclaration)
{
    return u"create table T1 (Number integer primary key, Art varchar(100), ArtInd varchar(100), "
           u"Name varchar(255), NameInd varchar(255), Who %1, WhoInd varchar(100), "
           u"Gde varchar(100), GdeInd varchar(100), Valuta varchar(10), PriceZ float, "
           u"PriceP float, Srok varchar(8192), DateP date, DateZ date, Flag1 integer)"_s.arg(
               customerDeclaration);
}

void readChoices(FileStore& store)
{
    store.choices.readInBackground();
    QTRY_VERIFY(store.choices.isReady());
}

// The texts compared as the program compares them, for SQLite's ORDER BY.
int collateAsTheLocale(void* collator, int leftSize, const void* left, int rightSize,
                       const void* right)
{
    return static_cast<QCollator*>(collator)->compare(
        QString::fromUtf8(static_cast<const char*>(left), leftSize),
        QString::fromUtf8(static_cast<const char*>(right), rightSize));
}

QList<qint64> sqliteOrder(const QString& orderBy, const QString& where)
{
    QCollator collator;
    sqlite3* database = nullptr;
    sqlite3_open("db", &database);
    sqlite3_create_collation(database, "LOCALE", SQLITE_UTF8, &collator, collateAsTheLocale);
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql =
        u"select Number from T1 where %1 order by %2"_s.arg(where, orderBy).toUtf8();
    sqlite3_prepare_v2(database, sql.constData(), -1, &statement, nullptr);
    QList<qint64> keys;
    while (sqlite3_step(statement) == SQLITE_ROW)
        keys.append(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return keys;
}

} // namespace

class FileStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void writeToAFileWithoutTheTable_data();
    void writeToAFileWithoutTheTable();
    void writeToAFileThatCannotBeOpened_data();
    void writeToAFileThatCannotBeOpened();
    void failedCommitSavesNothing_data();
    void failedCommitSavesNothing();

    void heldChoiceListsAreTheStatementsLists();
    void heldChoiceListsFollowOwnWritesAndUndo();
    void anotherProgramsCommitLeavesTheChoicesToTheStatements();
    void tablesTheChoiceListsDoNotKnowUseTheStatements_data();
    void tablesTheChoiceListsDoNotKnowUseTheStatements();
    void choiceListsAreReadAgainWithTheIndex();

    void longAndShortListsSortAsSqliteDoes_data();
    void longAndShortListsSortAsSqliteDoes();
    void ownWritesAndOtherCommitsAreSortedAfresh();
};

void FileStoreTest::writeToAFileWithoutTheTable_data()
{
    addEveryOperation();
}

void FileStoreTest::writeToAFileWithoutTheTable()
{
    QFETCH(Operation, operation);
    QFETCH(WriteFailure, failure);
    QFETCH(QString, message);
    WorkingDirectory directory;
    FileStore store;

    QCOMPARE(perform(store, operation, 1), failure);

    QCOMPARE(writeFailureMessage(failure), message);
    // The failed write is undone and holds no lock.
    QVERIFY(!store.transaction.isActive());
}

void FileStoreTest::writeToAFileThatCannotBeOpened_data()
{
    addEveryOperation();
}

void FileStoreTest::writeToAFileThatCannotBeOpened()
{
    QFETCH(Operation, operation);
    WorkingDirectory directory;
    QVERIFY(QDir().mkdir(u"db"_s));
    FileStore store;

    QCOMPARE(perform(store, operation, 1), WriteFailure::NoTransaction);

    QCOMPARE(writeFailureMessage(WriteFailure::NoTransaction), u" Не могу создать транзакцию"_s);
    QVERIFY(!store.connection.isOpen());
}

void FileStoreTest::failedCommitSavesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<QString>("keysAfter");

    // The failed write touches request 1, the next one request 2.
    QTest::newRow("insert") << Operation::Insert << WriteFailure::SaveFailed << u"1,2,3"_s;
    QTest::newRow("update") << Operation::Update << WriteFailure::SaveFailed << u"1,2"_s;
    QTest::newRow("delete") << Operation::Delete << WriteFailure::DeleteFailed << u"1"_s;
}

// Another program reading holds its shared lock, and the commit cannot get the exclusive lock it
// needs before the busy timeout runs out. A write reported as not saved is not saved later by the
// next commit either, and leaves no lock behind.
void FileStoreTest::failedCommitSavesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(WriteFailure, failure);
    QFETCH(QString, keysAfter);
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request(), Request()});
    FileStore store;
    FileHolder reader;
    QVERIFY(reader.hold("begin; select count(*) from T1"));

    QCOMPARE(perform(store, operation, 1), failure);
    QVERIFY(!store.transaction.isActive());

    reader.release();
    QCOMPARE(perform(store, operation, 2), WriteFailure::None);
    QVERIFY(!store.transaction.isActive());
    QCOMPARE(storedKeys(), keysAfter);
    if (operation == Operation::Update) {
        QCOMPARE(scalar(u"select Art from T1 where Number = 1"_s).toString(), QString());
        QCOMPARE(scalar(u"select Art from T1 where Number = 2"_s).toString(), u"W712"_s);
    }
}

void FileStoreTest::heldChoiceListsAreTheStatementsLists()
{
    WorkingDirectory directory;
    createRequestTable();
    insertOddValues();
    FileStore store;
    store.open();
    readChoices(store);
    compareEveryList(store);
    QVERIFY(store.choices.isReady());
}

void FileStoreTest::heldChoiceListsFollowOwnWritesAndUndo()
{
    WorkingDirectory directory;
    createRequestTable();
    insertOddValues();
    FileStore store;
    store.open();
    readChoices(store);

    WrittenRequest added;
    QCOMPARE(insertRequest(store, withChoices(u"Новый"_s, u"a"_s, u"EUR"_s), {}, &added),
             WriteFailure::None);
    compareEveryList(store);
    WrittenRequest edited;
    QCOMPARE(updateRequest(store, withChoices(u"Petrov"_s, QString(), u"USD"_s),
                           ListedRequest{1, {}, {}}, &edited),
             WriteFailure::None);
    compareEveryList(store);
    WrittenRequest deleted;
    QCOMPARE(deleteRequest(store, ListedRequest{2, {}, {}}, &deleted), WriteFailure::None);
    compareEveryList(store);
    for (const WrittenRequest* written : {&deleted, &edited, &added}) {
        QCOMPARE(undoWrite(store, *written), WriteFailure::None);
        compareEveryList(store);
    }
    QVERIFY2(store.choices.isReady(), "each write was followed, none dropped the lists");
}

void FileStoreTest::anotherProgramsCommitLeavesTheChoicesToTheStatements()
{
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::customer, u"Иванов"_s)});
    FileStore store;
    store.open();
    readChoices(store);

    execSql(u"update T1 set Who = 'Сидоров'"_s);
    QCOMPARE(store.choiceTexts(ChoiceList::Customers), statementTexts(ChoiceList::Customers));
    QVERIFY(!store.choices.isReady());
    readChoices(store);
    execSql(u"insert into T1 (Who, Valuta, Flag1) values ('Агеев', 'CNY', 0)"_s);
    compareEveryList(store);
}

void FileStoreTest::tablesTheChoiceListsDoNotKnowUseTheStatements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("values");
    QTest::newRow("a collation other than the bytes'")
        << requestTable(u"varchar(100) collate nocase"_s)
        << u"('b', 'x', 'y', 0), ('A', 'x', 'y', 0), ('a', 'x', 'y', 0)"_s;
    QTest::newRow("numbers in a column without a type")
        << requestTable(QString())
        << u"(5, 'x', 'y', 0), ('5', 'x', 'y', 0), (5.0, 'x', 'y', 0), (4.5, 'x', 'y', 0)"_s;
    QTest::newRow("a file of UTF-16 texts, ordered by their UTF-16")
        << u"pragma encoding = 'UTF-16le';"_s + requestTable(u"varchar(100)"_s)
        << u"('\uFF21', 'x', 'y', 0), ('\U0001F600', 'x', 'y', 0), ('z', 'x', 'y', 0)"_s;
}

// The statements answer, with exactly their texts.
void FileStoreTest::tablesTheChoiceListsDoNotKnowUseTheStatements()
{
    QFETCH(QString, table);
    QFETCH(QString, values);
    WorkingDirectory directory;
    execSql(table);
    execSql(u"insert into T1 (Who, Gde, Valuta, Flag1) values "_s + values);
    FileStore store;
    store.open();
    store.choices.readInBackground();
    QTRY_VERIFY(!store.choices.isReading());
    QVERIFY(!store.choices.texts(ChoiceList::Customers));
    compareEveryList(store);
}

// After another program's commit, once the file is quiet, the search index is read again and
// the lists with it.
void FileStoreTest::choiceListsAreReadAgainWithTheIndex()
{
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::customer, u"Иванов"_s)});
    FileStore store;
    store.search.setMinimumRows(0);
    store.open();
    QSignalSpy indexRead(&store, &RequestStore::wholeListReady);
    store.list({});
    QTRY_VERIFY(!indexRead.isEmpty());
    QTRY_VERIFY(store.choices.isReady() && !store.choices.isReading());
    store.search.setQuietPeriod(50);

    execSql(u"insert into T1 (Who, Valuta, Flag1) values ('Агеев', 'CNY', 0)"_s);
    store.list({});
    QVERIFY(!store.search.isReady());
    QTRY_VERIFY(store.search.isReady());
    QTRY_VERIFY(!store.choices.isReading());
    QCOMPARE(store.choices.texts(ChoiceList::Customers),
             std::optional<QStringList>(statementTexts(ChoiceList::Customers)));
}

void FileStoreTest::longAndShortListsSortAsSqliteDoes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("orderBy");

    QTest::newRow("Russian texts") << Russian << Schema::Name << u"Name collate LOCALE"_s;
    QTest::newRow("English texts") << English << Schema::Customer << u"Who collate LOCALE"_s;
    QTest::newRow("numbers") << Russian << Schema::PurchasePrice << u"PriceZ"_s;
}

// A long list is sorted by the whole table's ranks, a short one by its own values; both, with a
// filter or without, match SQLite's ORDER BY with the same comparison and the key breaking ties.
void FileStoreTest::longAndShortListsSortAsSqliteDoes()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, column);
    QFETCH(QString, orderBy);
    QLocale::setDefault(locale);
    WorkingDirectory directory;
    createRequestTable();
    const QStringList texts{u"ёж"_s, u"Ель"_s, u"еж"_s, u"apple"_s, u"Apple"_s,
                            u"b"_s,  u""_s,    u"я"_s,  u"Z"_s,     u"ä"_s};
    QVariantList values;
    for (int at = 0; at < 300; ++at) {
        const int pick = (at * 7919) % 13;
        if (column == Schema::PurchasePrice)
            values.append(pick == 0 ? QVariant() : QVariant((pick * 37 % 11) / 4.0));
        else
            values.append(pick >= texts.size() ? QVariant() : QVariant(texts[pick]));
    }
    insertColumnValues(column, values);
    execSql(u"update T1 set Flag1 = Number % 3"_s);
    FileStore store;
    store.open();

    for (const bool descending : {false, true}) {
        const QString direction = descending ? u" desc"_s : QString();
        const QList<qint64> whole = sqliteOrder(orderBy + direction + u", Number"_s, u"1"_s);
        const QList<qint64> status =
            sqliteOrder(orderBy + direction + u", Number"_s, u"Flag1 = 1"_s);
        RequestFilter statusOne;
        statusOne.status = 1;
        for (const int shortList : {0, 1000}) {
            store.sorter.setShortList(shortList);
            QCOMPARE(listedKeys(store.list({}, {column, descending})), whole);
            QCOMPARE(listedKeys(store.list(statusOne, {column, descending})), status);
        }
    }
}

// The whole table's ranks are read again after the program's own write and after another
// program's commit, and only then.
void FileStoreTest::ownWritesAndOtherCommitsAreSortedAfresh()
{
    WorkingDirectory directory;
    createRequestTable();
    insertColumnValues(Schema::Customer, {u"Б"_s, u"В"_s, u"А"_s});
    FileStore store;
    store.open();
    store.sorter.setShortList(0);
    const ListOrder byCustomer{Schema::Customer, false};
    QCOMPARE(listedKeys(store.list({}, byCustomer)), (QList<qint64>{3, 1, 2}));
    QCOMPARE(listedKeys(store.list({}, byCustomer)), (QList<qint64>{3, 1, 2}));
    QCOMPARE(store.sorter.columnReads(), 1);

    execSql(u"update T1 set Who = 'Я' where Number = 3"_s);
    QCOMPARE(listedKeys(store.list({}, byCustomer)), (QList<qint64>{1, 2, 3}));

    QCOMPARE(insertRequest(store, withChoices(u"Г"_s, QString(), QString())), WriteFailure::None);
    QCOMPARE(listedKeys(store.list({}, byCustomer)), (QList<qint64>{1, 2, 4, 3}));
    QCOMPARE(store.sorter.columnReads(), 3);
}

QTEST_GUILESS_MAIN(FileStoreTest)
#include "tst_filestore.moc"
