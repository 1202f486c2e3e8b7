// Reading the request file as the request store reads a result: every column by its declared
// type, parameters bound by name, and a file that cannot be opened.
#include "store/DbError.h"
#include "store/file/FileStore.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/values/SearchKey.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QLocale>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text of the DbError a call throws; a null text when it throws nothing.
template <typename Call> QString errorOf(Call call)
{
    try {
        call();
    } catch (const DbError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return u"Integer"_s;
    case FieldType::Float:
        return u"Float"_s;
    case FieldType::Date:
        return u"Date"_s;
    case FieldType::Text:
        return u"Text"_s;
    }
    return u"?"_s;
}

// Reads a result through the request store's connection and keeps it, since the texts of its
// values live in it.
class ResultReader
{
public:
    // The value of one column of the table in its first row.
    FieldValue readFirst(const QString& column, const QString& table = u"T1"_s)
    {
        return read(u"select "_s + column + u" from "_s + table).value(0, 0);
    }

    const ResultRows& read(const QString& sql, const QHash<QString, QString>& parameters = {})
    {
        m_store.connection.open();
        Statement statement(m_store.connection.handle(), sql);
        for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
            statement.bindText(parameter.key(), parameter.value());
        m_rows = ResultRows::readAll(statement);
        return m_rows;
    }

private:
    FileStore m_store;
    ResultRows m_rows;
};

// How SQLite stored the first value of a column, to be sure a case tests what it names.
QString storageOf(const QString& column, const QString& table = u"T1"_s)
{
    return scalar(u"select typeof("_s + column + u") from "_s + table).toString();
}

// Numbers and dates are shown with a comma and with a point as the decimal separator.
const QStringList Locales = {u"ru_RU"_s, u"en_US"_s};

} // namespace

class TestFieldReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void declaredType_data();
    void declaredType();
    void integerColumn_data();
    void integerColumn();
    void textColumn_data();
    void textColumn();
    void floatColumn_data();
    void floatColumn();
    void dateColumn_data();
    void dateColumn();
    void nullInEveryType_data();
    void nullInEveryType();

    void parametersBindAsText();
    void databaseThatCannotBeOpened();

private:
    QLocale m_defaultLocale;
};

void TestFieldReading::initTestCase()
{
    m_defaultLocale = QLocale();
}

void TestFieldReading::cleanup()
{
    QLocale::setDefault(m_defaultLocale);
}

void TestFieldReading::declaredType_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("shown");

    // One text that every reading shows differently: the leading number, the date, the text.
    const QVariant date = u"2011-03-05"_s;
    // A column of whole numbers keeps another value as it is (see integerColumn).
    QTest::newRow("INTEGER") << u"INTEGER"_s << QVariant(2011) << u"Integer"_s << u"2011"_s;
    QTest::newRow("integer(10)") << u"integer(10)"_s << QVariant(2011) << u"Integer"_s << u"2011"_s;
    QTest::newRow("INTEGER, a text") << u"INTEGER"_s << date << u"Text"_s << u"2011-03-05"_s;
    QTest::newRow("INTEGER PRIMARY KEY")
        << u"INTEGER PRIMARY KEY"_s << QVariant(7) << u"Integer"_s << u"7"_s;
    QTest::newRow("FLOAT") << u"FLOAT"_s << date << u"Float"_s << u"2011"_s;
    QTest::newRow("real") << u"real"_s << date << u"Float"_s << u"2011"_s;
    QTest::newRow("Double Precision") << u"Double Precision"_s << date << u"Float"_s << u"2011"_s;
    QTest::newRow("DATE") << u"DATE"_s << date << u"Date"_s << u"3/5/2011"_s;
    QTest::newRow("date") << u"date"_s << date << u"Date"_s << u"3/5/2011"_s;
    QTest::newRow("VARCHAR(10)") << u"VARCHAR(10)"_s << date << u"Text"_s << u"2011-03-05"_s;
    QTest::newRow("TEXT") << u"TEXT"_s << date << u"Text"_s << u"2011-03-05"_s;
    QTest::newRow("no type") << u""_s << date << u"Text"_s << u"2011-03-05"_s;
    QTest::newRow("no type, number") << u""_s << QVariant(42) << u"Text"_s << u"42"_s;
    // SQLite gives INT integer affinity, but only the words above choose a reading.
    QTest::newRow("INT") << u"INT"_s << date << u"Text"_s << u"2011-03-05"_s;
    QTest::newRow("NUMERIC") << u"NUMERIC"_s << date << u"Text"_s << u"2011-03-05"_s;
}

void TestFieldReading::declaredType()
{
    QFETCH(QString, declared);
    QFETCH(QVariant, stored);
    QFETCH(QString, type);
    QFETCH(QString, shown);

    QLocale::setDefault(QLocale(u"en_US"_s));
    WorkingDirectory directory;
    execSql(u"create table X (C "_s + declared + u")"_s);
    execSql(u"insert into X (C) values (?)"_s, {stored});
    ResultReader reader;

    const FieldValue value = reader.readFirst(u"C"_s, u"X"_s);
    QCOMPARE(typeName(value.type), type);
    QVERIFY(!value.isNull);
    QCOMPARE(value.asString(), shown);
}

void TestFieldReading::integerColumn_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QVariant>("whole"); // none: no whole number
    QTest::addColumn<QString>("shown");

    QTest::newRow("integer") << QVariant(3) << u"integer"_s << QVariant(3) << u"3"_s;
    QTest::newRow("text 3") << QVariant(u"3"_s) << u"integer"_s << QVariant(3) << u"3"_s;
    QTest::newRow("negative") << QVariant(-7) << u"integer"_s << QVariant(-7) << u"-7"_s;
    QTest::newRow("real 3.0") << QVariant(3.0) << u"integer"_s << QVariant(3) << u"3"_s;
    // Anything else is kept as it is, never taken for the number SQLite would make of it.
    QTest::newRow("text abc") << QVariant(u"abc"_s) << u"text"_s << QVariant() << u"abc"_s;
    QTest::newRow("text x1") << QVariant(u"x1"_s) << u"text"_s << QVariant() << u"x1"_s;
    QTest::newRow("real 2.5") << QVariant(2.5) << u"real"_s << QVariant() << u"2.5"_s;
    // A wider integer is kept whole: cut to 32 bits, a key could name another request.
    QTest::newRow("2^32 + 5") << QVariant(4294967301LL) << u"integer"_s << QVariant(4294967301LL)
                              << u"4294967301"_s;
    QTest::newRow("2^31") << QVariant(2147483648LL) << u"integer"_s << QVariant(2147483648LL)
                          << u"2147483648"_s;
}

void TestFieldReading::integerColumn()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, storage);
    QFETCH(QVariant, whole);
    QFETCH(QString, shown);

    WorkingDirectory directory;
    createRequestTable();
    execSql(u"insert into T1 (Flag1) values (?)"_s, {stored});
    QCOMPARE(storageOf(u"Flag1"_s), storage);
    ResultReader reader;

    const FieldValue value = reader.readFirst(u"Flag1"_s);
    const std::optional<qint64> read = value.wholeNumber();
    QCOMPARE(read ? QVariant(*read) : QVariant(),
             whole.isValid() ? QVariant(whole.toLongLong()) : QVariant());
    QCOMPARE(value.asString(), shown);
}

void TestFieldReading::textColumn_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");

    // Valuta is VARCHAR(10): a longer text is read whole, since cutting it would lose the rest
    // on the next save and could split a UTF-8 character.
    const QString cyrillic300Bytes(150, u'Ж');
    QTest::newRow("300 bytes of cyrillic") << QVariant(cyrillic300Bytes) << cyrillic300Bytes;
    QTest::newRow("odd cut point") << QVariant(u"RUBЖЖЖЖ"_s) << u"RUBЖЖЖЖ"_s;
    QTest::newRow("NUL inside") << QVariant(u"ab\0cd"_s) << u"ab\0cd"_s;
    QTest::newRow("outside the BMP") << QVariant(u"\U0001F527 ключ"_s) << u"\U0001F527 ключ"_s;
    QTest::newRow("empty") << QVariant(u""_s) << u""_s;
    QTest::newRow("number") << QVariant(42) << u"42"_s;
}

void TestFieldReading::textColumn()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);

    WorkingDirectory directory;
    createRequestTable();
    execSql(u"insert into T1 (Valuta) values (?)"_s, {stored});
    ResultReader reader;

    const FieldValue value = reader.readFirst(u"Valuta"_s);
    QVERIFY(!value.isNull);
    QCOMPARE(value.asString(), shown);
    QCOMPARE(value.asString().size(), shown.size());
}

void TestFieldReading::floatColumn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("shown");

    const auto inBoth = [](const char* name, const QVariant& stored, const QString& storage,
                           double number, const QString& ruShown, const QString& enShown) {
        QTest::addRow("%s, ru_RU", name) << Locales[0] << stored << storage << number << ruShown;
        QTest::addRow("%s, en_US", name) << Locales[1] << stored << storage << number << enShown;
    };
    inBoth("text 1500.00", u"1500.00"_s, u"real"_s, 1500, u"1500"_s, u"1500"_s);
    inBoth("real 12.5", 12.5, u"real"_s, 12.5, u"12,5"_s, u"12.5"_s);
    inBoth("no thousands separator", 1234567.5, u"real"_s, 1234567.5, u"1234567,5"_s,
           u"1234567.5"_s);
    inBoth("15 significant digits", 0.1 + 0.2, u"real"_s, 0.1 + 0.2, u"0,3"_s, u"0.3"_s);
    inBoth("negative", -0.25, u"real"_s, -0.25, u"-0,25"_s, u"-0.25"_s);
    inBoth("integer", 7, u"real"_s, 7, u"7"_s, u"7"_s);
    // A text SQLite cannot take as a number stays text. Digits with one decimal comma are a
    // price as earlier versions stored it, and read as that price; of any other text, its
    // longest leading number is read.
    inBoth("text 12,50", u"12,50"_s, u"text"_s, 12.5, u"12,5"_s, u"12.5"_s);
    inBoth("text -3,5", u"-3,5"_s, u"text"_s, -3.5, u"-3,5"_s, u"-3.5"_s);
    inBoth("text 1500,75", u"1500,75"_s, u"text"_s, 1500.75, u"1500,75"_s, u"1500.75"_s);
    inBoth("comma without fraction", u"12,"_s, u"text"_s, 12, u"12"_s, u"12"_s);
    inBoth("comma without whole", u",5"_s, u"text"_s, 0, u"0"_s, u"0"_s);
    inBoth("two commas", u"1,500,25"_s, u"text"_s, 1, u"1"_s, u"1"_s);
    inBoth("comma and blank", u"12,50 "_s, u"text"_s, 12, u"12"_s, u"12"_s);
    inBoth("plus sign", u"+3,5"_s, u"text"_s, 3, u"3"_s, u"3"_s);
    inBoth("empty text", u""_s, u"text"_s, 0, u"0"_s, u"0"_s);
    inBoth("text abc", u"abc"_s, u"text"_s, 0, u"0"_s, u"0"_s);
}

void TestFieldReading::floatColumn()
{
    QFETCH(QString, locale);
    QFETCH(QVariant, stored);
    QFETCH(QString, storage);
    QFETCH(double, number);
    QFETCH(QString, shown);

    QLocale::setDefault(QLocale(locale));
    WorkingDirectory directory;
    createRequestTable();
    execSql(u"insert into T1 (PriceZ) values (?)"_s, {stored});
    QCOMPARE(storageOf(u"PriceZ"_s), storage);
    ResultReader reader;

    const FieldValue value = reader.readFirst(u"PriceZ"_s);
    QCOMPARE(value.asFloat(), number);
    QCOMPARE(value.asString(), shown);
}

void TestFieldReading::dateColumn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");

    const auto inBoth = [](const char* name, const QVariant& stored, const QString& storage,
                           const QDate& date, const QString& ruShown, const QString& enShown) {
        QTest::addRow("%s, ru_RU", name) << Locales[0] << stored << storage << date << ruShown;
        QTest::addRow("%s, en_US", name) << Locales[1] << stored << storage << date << enShown;
    };
    const QDate march5(2011, 3, 5);
    inBoth("text", u"2011-03-05"_s, u"text"_s, march5, u"05.03.2011"_s, u"3/5/2011"_s);
    inBoth("text without padding", u"2011-3-5"_s, u"text"_s, march5, u"05.03.2011"_s,
           u"3/5/2011"_s);
    inBoth("leap day", u"2012-02-29"_s, u"text"_s, QDate(2012, 2, 29), u"29.02.2012"_s,
           u"2/29/2012"_s);
    inBoth("day count", 40607, u"integer"_s, march5, u"05.03.2011"_s, u"3/5/2011"_s);
    // The fraction of a day count is a time of day, which a date does not keep.
    inBoth("day count with time", 40607.75, u"real"_s, march5, u"05.03.2011"_s, u"3/5/2011"_s);
    // So is a time after the day's text, and blanks around it are no part of it.
    inBoth("text with a time", u"2011-03-05 12:34:56"_s, u"text"_s, march5, u"05.03.2011"_s,
           u"3/5/2011"_s);
    inBoth("text with a T and minutes", u"2011-03-05T09:00"_s, u"text"_s, march5, u"05.03.2011"_s,
           u"3/5/2011"_s);
    inBoth("text with milliseconds", u"2011-03-05 09:00:00.250"_s, u"text"_s, march5,
           u"05.03.2011"_s, u"3/5/2011"_s);
    inBoth("leading space", u" 2011-03-05"_s, u"text"_s, march5, u"05.03.2011"_s, u"3/5/2011"_s);

    // Whatever is not a calendar date reads as the date zero.
    const QDate zero(1899, 12, 30);
    const QString ruZero = u"30.12.1899"_s;
    const QString enZero = u"12/30/1899"_s;
    inBoth("text abc", u"abc"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("two parts", u"2011-03"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("trailing letter", u"2011-03-05x"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("four parts", u"2011-03-05-01"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("no time after the blank", u"2011-03-05 noon"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("hour 25", u"2011-03-05 25:00"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("month 13", u"2011-13-45"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("no leap day", u"2011-02-29"_s, u"text"_s, zero, ruZero, enZero);
    inBoth("empty text", u""_s, u"text"_s, zero, ruZero, enZero);
}

void TestFieldReading::dateColumn()
{
    QFETCH(QString, locale);
    QFETCH(QVariant, stored);
    QFETCH(QString, storage);
    QFETCH(QDate, date);
    QFETCH(QString, shown);

    QLocale::setDefault(QLocale(locale));
    WorkingDirectory directory;
    createRequestTable();
    execSql(u"insert into T1 (DateP) values (?)"_s, {stored});
    QCOMPARE(storageOf(u"DateP"_s), storage);
    ResultReader reader;

    const FieldValue value = reader.readFirst(u"DateP"_s);
    QCOMPARE(value.asDate(), date);
    QCOMPARE(value.asString(), shown);
}

void TestFieldReading::nullInEveryType_data()
{
    QTest::addColumn<QString>("column");

    QTest::newRow("INTEGER") << u"Flag1"_s;
    QTest::newRow("FLOAT") << u"PriceZ"_s;
    QTest::newRow("DATE") << u"DateP"_s;
    QTest::newRow("VARCHAR") << u"Name"_s;
}

void TestFieldReading::nullInEveryType()
{
    QFETCH(QString, column);

    WorkingDirectory directory;
    createRequestTable();
    execSql(u"insert into T1 (Flag1, PriceZ, DateP, Name) values (null, null, null, null)"_s);
    ResultReader reader;

    const FieldValue value = reader.readFirst(column);
    QVERIFY(value.isNull);
    QCOMPARE(value.asString(), QString());
    QCOMPARE(value.asInteger(), 0);
    QCOMPARE(value.asFloat(), 0.0);
    QCOMPARE(value.asDate(), dateZero());
}

void TestFieldReading::parametersBindAsText()
{
    WorkingDirectory directory;
    ResultReader reader;
    const QString sql = u"select :p as P, typeof(:p) as PT, :q as Q, typeof(:q) as QT"_s;

    const ResultRows& rows =
        reader.read(sql, {{u"p"_s, u"0042"_s}, {u"notInTheStatement"_s, u"x"_s}});
    // Bound as text, so the leading zeros of an article number survive.
    QCOMPARE(rows.value(0, 0).asString(), u"0042"_s);
    QCOMPARE(rows.value(0, 1).asString(), u"text"_s);
    QVERIFY(rows.value(0, 2).isNull);
    QCOMPARE(rows.value(0, 3).asString(), u"null"_s);
}

void TestFieldReading::databaseThatCannotBeOpened()
{
    WorkingDirectory directory;
    QVERIFY(QDir().mkdir(u"db"_s));
    FileStore store;

    QCOMPARE(errorOf([&store] { store.connection.open(); }),
             QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    QVERIFY(!store.connection.isOpen());
    QVERIFY(!store.transaction.isActive());
    // The list reports the same failure instead of running on a closed connection.
    QVERIFY_THROWS_EXCEPTION(DbError, store.list(RequestFilter()));
}

QTEST_GUILESS_MAIN(TestFieldReading)

#include "tst_fieldreading.moc"
