// The three writes of a request: what each stores, that each commits and closes the list, and
// what the user is shown when the file, the table or the commit fails.
#include "Fixture.h"
#include "RecordingDataModule.h"
#include "Requests.h"
#include "SearchKey.h"
#include "Tdm1.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

enum class Operation { Insert, Update, Delete };
Q_DECLARE_METATYPE(Operation)

namespace {

const QString WriteFailed = u"Ошибка записи данных в БД!"_s;
const QString DeleteFailed = u"Ошибка удаления данных из БД!"_s;
const QString NoTransaction = u" Не могу создать транзакцию"_s;

// What the editor hands over for a typical request.
RequestValues sample()
{
    RequestValues values;
    values.Art = u"W712/75"_s;
    values.Name = u"Фильтр МАСЛЯНЫЙ W712"_s;
    values.Who = u"ООО Ромашка"_s;
    values.Gde = u"Склад ЁЛКА"_s;
    values.Valuta = u"RUB"_s;
    values.PriceZText = u"1500.00"_s;
    values.PricePText = u"1725.50"_s;
    values.Srok = u"3-5 дней"_s;
    values.DateP = QDate(2011, 3, 5);
    values.StatusIndex = 3;
    return values;
}

// Runs one of the writes with the sample values on the request with the given Number; an
// insert adds a new request instead.
bool perform(Tdm1& dm, Operation operation, int number)
{
    switch (operation) {
    case Operation::Insert:
        return InsertRequest(dm, sample());
    case Operation::Update:
        return UpdateRequest(dm, sample(), number);
    case Operation::Delete:
        return DeleteRequest(dm, number);
    }
    return false;
}

// Saves the values both ways the editor can: as a new request (Number 2) and over the existing
// request 1.
bool saveBothWays(Tdm1& dm, const RequestValues& values)
{
    return InsertRequest(dm, values) && UpdateRequest(dm, values, 1);
}

const QStringList AllColumns = {u"Number"_s,  u"Art"_s,    u"ArtInd"_s, u"Name"_s,
                                u"NameInd"_s, u"Who"_s,    u"WhoInd"_s, u"Gde"_s,
                                u"GdeInd"_s,  u"Valuta"_s, u"PriceZ"_s, u"PriceP"_s,
                                u"Srok"_s,    u"DateP"_s,  u"DateZ"_s,  u"Flag1"_s};
const QStringList TextColumns = {u"Art"_s,    u"ArtInd"_s, u"Name"_s,   u"NameInd"_s, u"Who"_s,
                                 u"WhoInd"_s, u"Gde"_s,    u"GdeInd"_s, u"Valuta"_s,  u"Srok"_s};

// SQL that quotes the columns, which keeps NULL, '' and the storage class of a number apart:
// NULL, '', '1500.00', 1500.0 and 1500 all read differently.
QString quoted(const QStringList& columns)
{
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

QString stored(int number, const QString& column)
{
    return storedRow(number, {column});
}

// Every request in full, in order of Number.
QString tableText()
{
    return scalar(u"select group_concat(r, ';') from (select "_s + quoted(AllColumns) +
                  u" as r from T1 order by Number)"_s)
        .toString();
}

QString numbers()
{
    return scalar(u"select group_concat(Number) from (select Number from T1 order by Number)"_s)
        .toString();
}

// Checks every column the sample writes, leaving out Number and DateZ.
void compareWithSample(int number)
{
    QCOMPARE(stored(number, u"Art"_s), u"'W712/75'"_s);
    QCOMPARE(stored(number, u"ArtInd"_s), u"'w712/75'"_s);
    QCOMPARE(stored(number, u"Name"_s), u"'Фильтр МАСЛЯНЫЙ W712'"_s);
    QCOMPARE(stored(number, u"NameInd"_s), u"'фильтр масляный w712'"_s);
    QCOMPARE(stored(number, u"Who"_s), u"'ООО Ромашка'"_s);
    QCOMPARE(stored(number, u"WhoInd"_s), u"'ооо ромашка'"_s);
    QCOMPARE(stored(number, u"Gde"_s), u"'Склад ЁЛКА'"_s);
    QCOMPARE(stored(number, u"GdeInd"_s), u"'склад ёлка'"_s);
    QCOMPARE(stored(number, u"Valuta"_s), u"'RUB'"_s);
    // The FLOAT columns turn the price texts into real numbers.
    QCOMPARE(stored(number, u"PriceZ"_s), u"1500.0"_s);
    QCOMPARE(stored(number, u"PriceP"_s), u"1725.5"_s);
    QCOMPARE(stored(number, u"Srok"_s), u"'3-5 дней'"_s);
    QCOMPARE(stored(number, u"DateP"_s), u"'2011-03-05'"_s);
    QCOMPARE(stored(number, u"Flag1"_s), u"3"_s);
}

// Another program in a read transaction: while it holds its shared lock, our commit cannot get
// the exclusive lock it needs and fails once the busy timeout runs out.
class Reader
{
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { release(); }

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
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("insert") << Operation::Insert << WriteFailed;
    QTest::newRow("update") << Operation::Update << WriteFailed;
    QTest::newRow("delete") << Operation::Delete << DeleteFailed;
}

} // namespace

class TestRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertStoresEveryColumn();
    void updateRewritesAllButNumberAndDateZ();
    void deleteRemovesOnlyItsRow();
    void textsAreStoredAsGiven_data();
    void textsAreStoredAsGiven();
    void statusDigit_data();
    void statusDigit();
    void requestWithoutStatusIsNotWritten_data();
    void requestWithoutStatusIsNotWritten();
    void dateP_data();
    void dateP();
    void missingRowChangesNothing_data();
    void missingRowChangesNothing();

    void everyWriteCommitsAndClosesTheList_data();
    void everyWriteCommitsAndClosesTheList();
    void missingTable_data();
    void missingTable();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void failureWithoutNotifier();
    void failedCommitSavesNothing_data();
    void failedCommitSavesNothing();
};

void TestRequests::insertStoresEveryColumn()
{
    WorkingDirectory directory;
    createRequestTable();
    RecordingDataModule data;

    const QDate before = QDate::currentDate();
    QVERIFY(InsertRequest(data.dm, sample()));
    const QDate after = QDate::currentDate();

    QCOMPARE(numbers(), u"1"_s);
    compareWithSample(1);
    const QString dateZ = stored(1, u"DateZ"_s);
    QVERIFY2(dateZ == u'\'' + DateText(before) + u'\'' || dateZ == u'\'' + DateText(after) + u'\'',
             qPrintable(dateZ));
    QCOMPARE(data.notifier.shown, QStringList());
}

void TestRequests::updateRewritesAllButNumberAndDateZ()
{
    WorkingDirectory directory;
    createRequestTable();
    const Request old = Request()
                            .with(&Request::art, u"OLD"_s)
                            .with(&Request::name, u"Старое"_s)
                            .with(&Request::who, u"Кто"_s)
                            .with(&Request::gde, u"Где"_s)
                            .with(&Request::valuta, u"USD"_s)
                            .with(&Request::priceZ, 1)
                            .with(&Request::priceP, 2)
                            .with(&Request::srok, u"долго"_s)
                            .with(&Request::dateP, u"2001-01-02"_s)
                            .with(&Request::dateZ, u"2001-01-01"_s)
                            .with(&Request::flag1, 1);
    insertRequests({old, old});
    const QString untouched = storedRow(1, AllColumns);
    RecordingDataModule data;

    QVERIFY(UpdateRequest(data.dm, sample(), 2));

    compareWithSample(2);
    QCOMPARE(stored(2, u"DateZ"_s), u"'2001-01-01'"_s);
    QCOMPARE(numbers(), u"1,2"_s);
    QCOMPARE(storedRow(1, AllColumns), untouched);
    QCOMPARE(data.notifier.shown, QStringList());
}

void TestRequests::deleteRemovesOnlyItsRow()
{
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::name, u"первая"_s),
                    Request().with(&Request::name, u"вторая"_s),
                    Request().with(&Request::name, u"третья"_s)});
    const QString first = storedRow(1, AllColumns);
    const QString third = storedRow(3, AllColumns);
    RecordingDataModule data;

    QVERIFY(DeleteRequest(data.dm, 2));

    QCOMPARE(numbers(), u"1,3"_s);
    QCOMPARE(storedRow(1, AllColumns), first);
    QCOMPARE(storedRow(3, AllColumns), third);
    QCOMPARE(data.notifier.shown, QStringList());
}

void TestRequests::textsAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("text");

    // A null text from an empty control must still be stored as '' and never as NULL.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << u""_s;
    QTest::newRow("spaces at the ends") << u"  w712  "_s;
    QTest::newRow("only spaces") << u"   "_s;
}

void TestRequests::textsAreStoredAsGiven()
{
    QFETCH(QString, text);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::art, u"old"_s)});
    RecordingDataModule data;
    RequestValues values;
    values.Art = values.Name = values.Who = values.Gde = values.Valuta = values.Srok = text;
    values.StatusIndex = 0;

    QVERIFY(saveBothWays(data.dm, values));

    // The texts are already lower case, so each search key equals its text.
    const QString expected = QStringList(TextColumns.size(), u'\'' + text + u'\'').join(u',');
    QCOMPARE(storedRow(1, TextColumns), expected);
    QCOMPARE(storedRow(2, TextColumns), expected);
}

void TestRequests::statusDigit_data()
{
    QTest::addColumn<int>("statusIndex");
    QTest::addColumn<QString>("flag1");

    for (int index = 0; index <= 4; ++index)
        QTest::addRow("%d", index) << index << QString::number(index);
}

void TestRequests::statusDigit()
{
    QFETCH(int, statusIndex);
    QFETCH(QString, flag1);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::flag1, 9)}); // a value no status maps to
    RecordingDataModule data;
    RequestValues values = sample();
    values.StatusIndex = statusIndex;

    QVERIFY(saveBothWays(data.dm, values));

    QCOMPARE(stored(1, u"Flag1"_s), flag1);
    QCOMPARE(stored(2, u"Flag1"_s), flag1);
}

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
    insertRequests({Request().with(&Request::flag1, 2)});
    const QString before = tableText();
    RecordingDataModule data;
    RequestValues values = sample();
    values.StatusIndex = statusIndex;

    QVERIFY(!InsertRequest(data.dm, values));
    QVERIFY(!UpdateRequest(data.dm, values, 1));
    QCOMPARE(data.notifier.shown, (QStringList{WriteFailed, WriteFailed}));
    QCOMPARE(tableText(), before);
}

void TestRequests::dateP_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("dateP");

    QTest::newRow("date") << QDate(2011, 3, 5) << u"'2011-03-05'"_s;
    QTest::newRow("leap day") << QDate(2012, 2, 29) << u"'2012-02-29'"_s;
    QTest::newRow("date zero") << QDate(1899, 12, 30) << u"'1899-12-30'"_s;
    QTest::newRow("null") << QDate() << u"'1899-12-30'"_s;
    QTest::newRow("not in the calendar") << QDate(2011, 2, 30) << u"'1899-12-30'"_s;
}

void TestRequests::dateP()
{
    QFETCH(QDate, date);
    QFETCH(QString, dateP);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::dateP, u"2000-01-01"_s)});
    RecordingDataModule data;
    RequestValues values = sample();
    values.DateP = date;

    QVERIFY(saveBothWays(data.dm, values));

    QCOMPARE(stored(1, u"DateP"_s), dateP);
    QCOMPARE(stored(2, u"DateP"_s), dateP);
}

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
    RecordingDataModule data;

    QVERIFY(perform(data.dm, operation, number));

    QCOMPARE(tableText(), before);
    QVERIFY(!data.dm.T1.isActive());
    QCOMPARE(data.notifier.shown, QStringList());
}

void TestRequests::everyWriteCommitsAndClosesTheList_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("numbersAfter");

    QTest::newRow("insert") << Operation::Insert << u"1,2,3"_s;
    QTest::newRow("update") << Operation::Update << u"1,2"_s;
    QTest::newRow("delete") << Operation::Delete << u"2"_s;
}

void TestRequests::everyWriteCommitsAndClosesTheList()
{
    QFETCH(Operation, operation);
    QFETCH(QString, numbersAfter);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request(), Request()});
    const QString before = tableText();
    RecordingDataModule data;
    data.dm.Q1.setSql(u"select Number, Name from T1"_s);
    data.dm.Q1.open();

    QVERIFY(perform(data.dm, operation, 1));

    QVERIFY(!data.dm.Q1.isOpen());
    QVERIFY(!data.dm.T1.isActive());
    // Read through a connection of its own, so the change is there only once committed.
    QVERIFY(tableText() != before);
    QCOMPARE(numbers(), numbersAfter);
    QCOMPARE(data.notifier.shown, QStringList());
}

void TestRequests::missingTable_data()
{
    addEveryOperation();
}

void TestRequests::missingTable()
{
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    WorkingDirectory directory;
    RecordingDataModule data;
    data.dm.Q1.setSql(u"select 1 as One"_s);
    data.dm.Q1.open();

    QVERIFY(!perform(data.dm, operation, 1));

    QCOMPARE(data.notifier.shown, QStringList{message});
    // The failed write is undone and holds no lock; the list the user sees stays open.
    QVERIFY(!data.dm.T1.isActive());
    QVERIFY(data.dm.Q1.isOpen());
    QCOMPARE(data.dm.Q1.fieldByName(u"One"_s).asInteger(), 1);
}

void TestRequests::fileThatCannotBeOpened_data()
{
    addEveryOperation();
}

void TestRequests::fileThatCannotBeOpened()
{
    QFETCH(Operation, operation);

    WorkingDirectory directory;
    QVERIFY(QDir().mkdir(u"db"_s));
    RecordingDataModule data;

    QVERIFY(!perform(data.dm, operation, 1));

    QCOMPARE(data.notifier.shown, QStringList{NoTransaction});
    QVERIFY(!data.dm.C1.isOpen());
}

void TestRequests::failureWithoutNotifier()
{
    WorkingDirectory directory;
    Tdm1 dm;

    QVERIFY(!InsertRequest(dm, sample()));
    QVERIFY(!DeleteRequest(dm, 1));
    QVERIFY(!dm.T1.isActive());
}

void TestRequests::failedCommitSavesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("numbersAfter");

    // The failed write touches request 1, the next one request 2.
    QTest::newRow("insert") << Operation::Insert << WriteFailed << u"1,2,3"_s;
    QTest::newRow("update") << Operation::Update << WriteFailed << u"1,2"_s;
    QTest::newRow("delete") << Operation::Delete << DeleteFailed << u"1"_s;
}

// A write reported as not saved is not saved later by the next commit either, and leaves no
// lock behind.
void TestRequests::failedCommitSavesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(QString, message);
    QFETCH(QString, numbersAfter);

    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request(), Request()});
    RecordingDataModule data;
    data.dm.Q1.setSql(u"select Number from T1"_s);
    data.dm.Q1.open();
    Reader reader;
    QVERIFY(reader.hold());

    QVERIFY(!perform(data.dm, operation, 1));
    QCOMPARE(data.notifier.shown, QStringList{message});
    QVERIFY(!data.dm.Q1.isOpen());
    QVERIFY(!data.dm.T1.isActive());

    reader.release();
    QVERIFY(perform(data.dm, operation, 2));
    QCOMPARE(data.notifier.shown, QStringList{message});
    QVERIFY(!data.dm.T1.isActive());
    QCOMPARE(numbers(), numbersAfter);
    if (operation == Operation::Update) {
        QCOMPARE(scalar(u"select Art from T1 where Number = 1"_s).toString(), QString());
        compareWithSample(2);
    }
}

QTEST_GUILESS_MAIN(TestRequests)

#include "tst_requests.moc"
