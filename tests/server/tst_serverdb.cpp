// tarvelo-new-db --server URL [--from FILE [--accept-changes REPORT]], run as a user runs it
// against a real PostgreSQL server: the table it makes, the values it copies compared one by one
// with the program's own reading of the file, every value that would change listed, and every
// refusal leaving the server as it was.
#include "store/Schema.h"
#include "store/file/ReadOnlyFile.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "tests/support/Fixture.h"
#include "tests/support/server/TestServer.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

ToolRun runNewDb(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TARVELO_NEW_SERVER_DB"_s, QStringLiteral(TARVELO_NEW_SERVER_DB));
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(TARVELO_NEW_DB), arguments);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, {}, u"the tool did not end"_s};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

QString filePath()
{
    return QDir::current().filePath(u"db"_s);
}

// The arguments that copy ./db, with the changes accepted into the report when one is named.
QStringList copyArguments(const QString& uri, const QString& report = {})
{
    QStringList arguments{u"--server"_s, uri, u"--from"_s, filePath()};
    if (!report.isEmpty())
        arguments << u"--accept-changes"_s << report;
    return arguments;
}

// The lines of a message or a report that list a change, without the tool's name before them.
QStringList changeLines(const QString& text)
{
    QStringList changes;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype request = line.indexOf(u"request "_s);
        if (request >= 0 && line.contains(u" → "_s))
            changes.append(line.mid(request));
    }
    return changes;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The payloads of the change notifications the connection listens to, once `count` have come.
void waitForToldChanges(ServerConnection& server, int count, QStringList& told)
{
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            PQconsumeInput(server.handle());
            while (PGnotify* notice = PQnotifies(server.handle())) {
                told.append(QString::fromUtf8(notice->extra));
                PQfreemem(notice);
            }
            return told.size() >= count;
        }(),
        5000);
}

QString singleValue(ServerConnection& server, const char* sql)
{
    const ServerResult result = server.execute(sql);
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

// The file's requests as the program reads them, by the declared types of its table.
ResultRows fileRequests(const QStringList& columns)
{
    const OwnedDatabase file = openReadOnly(u"db"_s);
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quotedName(column));
    Statement requests(file.get(),
                       u"select %1 from T1 order by Number"_s.arg(quoted.join(u", "_s)));
    return ResultRows::readAll(requests);
}

// The columns of the file's table, as schema.sql makes it.
QStringList fileTableColumns()
{
    const OwnedDatabase file = openReadOnly(u"db"_s);
    Statement columns(file.get(), u"select name from pragma_table_info('T1') order by cid"_s);
    const ResultRows rows = ResultRows::readAll(columns);
    QStringList names;
    for (int row = 0; row < rows.count(); ++row)
        names.append(rows.value(row, 0).asString());
    return names;
}

// The server's text of a value against the program's reading of the file's value.
bool sameValue(const FieldValue& fileValue, const pg_result* server, int row, int column)
{
    if (PQgetisnull(server, row, column))
        return fileValue.isNull;
    const QByteArray text(PQgetvalue(server, row, column), PQgetlength(server, row, column));
    if (fileValue.isNull)
        return false;
    switch (fileValue.type) {
    case FieldType::Integer:
        return text.toLongLong() == fileValue.integer;
    case FieldType::Float:
        return text.toDouble() == fileValue.real;
    case FieldType::Date:
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate) == fileValue.date;
    case FieldType::Text:
        break;
    }
    return text == fileValue.text;
}

} // namespace

class ServerDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void makesTheTableOnceAndTellsEveryChange();
    void copiesEveryValueAsTheProgramReadsItOnceChangesAreAccepted();
    void refusesATableThatHoldsRequests();
    void refusesAValueThatWouldChangeUnlessAccepted_data();
    void refusesAValueThatWouldChangeUnlessAccepted();
    void copiesAValueThatStaysTheSameWithoutAList_data();
    void copiesAValueThatStaysTheSameWithoutAList();
    void changesNothingWhenTheReportCannotBeWritten_data();
    void changesNothingWhenTheReportCannotBeWritten();
    void anUpgradeMakesAnEarlierIndexAgainAndTellsATruncate();
    void wrongArgumentsShowTheUsage_data();
    void wrongArgumentsShowTheUsage();
    void aConnectionThatFailsSaysWhyWithoutThePassword_data();
    void aConnectionThatFailsSaysWhyWithoutThePassword();

private:
    // The URI of the test's own empty database.
    QString databaseUri() const { return m_database; }
    std::unique_ptr<ServerConnection> connectToDatabase() const;
    bool hasRequestTable() const;
    // The server's text of the column of request 2.
    QString serverValueOfSecondRequest(const QString& column) const;

    std::optional<TestServer> m_server;
    QString m_database;
    std::optional<WorkingDirectory> m_directory;
};

void ServerDatabaseTest::initTestCase()
{
    TestServer::checkAvailable();
}

void ServerDatabaseTest::init()
{
    m_server.emplace();
    m_database = m_server->createDatabase();
    m_directory.emplace();
    createRequestTable();
}

void ServerDatabaseTest::cleanup()
{
    m_directory.reset();
    m_server.reset();
}

std::unique_ptr<ServerConnection> ServerDatabaseTest::connectToDatabase() const
{
    return std::make_unique<ServerConnection>(databaseUri());
}

bool ServerDatabaseTest::hasRequestTable() const
{
    return singleValue(*connectToDatabase(), R"(SELECT to_regclass('"T1"') IS NOT NULL)") == u"t"_s;
}

QString ServerDatabaseTest::serverValueOfSecondRequest(const QString& column) const
{
    const QByteArray sql =
        u"SELECT %1::text FROM \"T1\" WHERE \"Number\" = 2"_s.arg(quotedName(column)).toUtf8();
    return singleValue(*connectToDatabase(), sql.constData());
}

void ServerDatabaseTest::makesTheTableOnceAndTellsEveryChange()
{
    const ToolRun made = runNewDb({u"--server"_s, databaseUri()});
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.output.contains(u"ready"_s), qPrintable(made.output));

    const std::unique_ptr<ServerConnection> server = connectToDatabase();
    const ServerResult columns = server->execute(
        "SELECT column_name FROM information_schema.columns WHERE table_name = 'T1' "
        "ORDER BY ordinal_position");
    QStringList columnNames;
    for (int row = 0; row < PQntuples(columns.get()); ++row)
        columnNames.append(QString::fromUtf8(PQgetvalue(columns.get(), row, 0)));
    QCOMPARE(columnNames, fileTableColumns());

    server->execute("LISTEN tarvelo_requests");
    const QString first =
        singleValue(*server, R"(INSERT INTO "T1" ("Art") VALUES ('A') RETURNING "Number")");
    server->execute(R"(UPDATE "T1" SET "Art" = 'B')");
    server->execute(R"(DELETE FROM "T1")");
    server->execute(R"(TRUNCATE "T1")");
    QStringList told;
    waitForToldChanges(*server, 4, told);
    QCOMPARE(told, QStringList({u"I "_s + first, u"U "_s + first, u"D "_s + first, u"T"_s}));
    const QString next =
        singleValue(*server, R"(INSERT INTO "T1" ("Art") VALUES ('C') RETURNING "Number")");
    QVERIFY2(next.toLongLong() > first.toLongLong(), "a deleted request's key came back");

    const ToolRun again = runNewDb({u"--server"_s, databaseUri()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.errors.contains(u"already has the request table"_s), qPrintable(again.errors));
    QCOMPARE(singleValue(*server, R"(SELECT count(*) FROM "T1")"), u"1"_s);
}

// Refused first, with every value that would change listed; then copied, the same list kept in
// the report, and every value on the server as the program reads it from the file.
void ServerDatabaseTest::copiesEveryValueAsTheProgramReadsItOnceChangesAreAccepted()
{
    const QVariant null;
    const QString columns = RequestColumns.join(u", "_s);
    const QString placeholders = QStringList(RequestColumns.size(), u"?"_s).join(u", "_s);
    const QString insert = u"insert into T1 (%1) values (%2)"_s.arg(columns, placeholders);
    // Every column NULL but the key; then odd stored values of every kind.
    execSql(insert, {-7, null, null, null, null, null, null, null, null, null, null, null, null,
                     null, null, null});
    execSql(insert, {3, u"W 712/75"_s, u"w71275"_s, u"Фильтр\tмасляный\nс \\ и 'кавычкой'"_s,
                     u"фильтр"_s, 42, QByteArray("blob text"), u""_s, u" "_s, u"RUB"_s, u"12,50"_s,
                     1e300, u"срок;\r\n\"две\" строки"_s, u"2024-02-29"_s, 45000.75, u"3"_s});
    execSql(insert, {9000000000LL, u"Ё"_s, null, u"x"_s, null, null, null, null, null, null,
                     u"abc"_s, -0.1, null, u"garbage"_s, 1, 4.0});
    const QStringList changes = {u"request 3, DateZ: 45000.75 → 2023-03-15"_s,
                                 u"request 9000000000, PriceZ: 'abc' → 0"_s,
                                 u"request 9000000000, DateP: 'garbage' → 1899-12-30"_s};
    const ToolRun refused = runNewDb(copyArguments(databaseUri()));
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(changeLines(refused.errors), changes);
    QVERIFY2(refused.errors.contains(u"3 of the file's values would change"_s),
             qPrintable(refused.errors));
    QVERIFY(!hasRequestTable());

    const ToolRun copy = runNewDb(copyArguments(databaseUri(), u"changes.txt"_s));
    QVERIFY2(copy.exitCode == 0, qPrintable(copy.errors));
    QVERIFY2(copy.output.contains(u"3 of the file's values were changed"_s) &&
                 copy.output.contains(u"changes.txt"_s),
             qPrintable(copy.output));
    const QString report = fileText(u"changes.txt"_s);
    QVERIFY2(report.section(u'\n', 0, 0).contains(filePath()), qPrintable(report));
    QCOMPARE(changeLines(report), changes);

    const ResultRows file = fileRequests(RequestColumns);
    const std::unique_ptr<ServerConnection> server = connectToDatabase();
    QStringList quoted;
    for (const QString& column : RequestColumns)
        quoted.append(u'"' + column + u'"');
    const ServerResult stored = server->execute(
        u"SELECT %1 FROM \"T1\" ORDER BY \"Number\""_s.arg(quoted.join(u", "_s)).toUtf8());
    QCOMPARE(PQntuples(stored.get()), file.count());
    for (int row = 0; row < file.count(); ++row) {
        for (int column = 0; column < RequestColumns.size(); ++column) {
            QVERIFY2(sameValue(file.value(row, column), stored.get(), row, column),
                     qPrintable(u"request %1, %2: \"%3\""_s.arg(
                         file.value(row, 0).asString(), RequestColumns[column],
                         QString::fromUtf8(PQgetvalue(stored.get(), row, column)))));
        }
    }
    const QString next =
        singleValue(*server, R"(INSERT INTO "T1" ("Art") VALUES ('new') RETURNING "Number")");
    QCOMPARE(next.toLongLong(), scalar(u"select max(Number) + 1 from T1"_s).toLongLong());
}

void ServerDatabaseTest::refusesATableThatHoldsRequests()
{
    insertRequests({Request().with(&Request::partNumber, u"FILE-1"_s)});
    QCOMPARE(runNewDb({u"--server"_s, databaseUri()}).exitCode, 0);
    const std::unique_ptr<ServerConnection> server = connectToDatabase();
    server->execute(R"(INSERT INTO "T1" ("Art") VALUES ('SERVER-1'))");

    const ToolRun copy = runNewDb(copyArguments(databaseUri()));
    QCOMPARE(copy.exitCode, 1);
    QVERIFY2(copy.errors.contains(u"already holds requests"_s), qPrintable(copy.errors));
    QCOMPARE(singleValue(*server, R"(SELECT string_agg("Art", ',') FROM "T1")"), u"SERVER-1"_s);
}

// A value of request 2 that would change, as the list shows it before and after, and the server's
// text of it once copied where that is not what the list shows.
void ServerDatabaseTest::refusesAValueThatWouldChangeUnlessAccepted_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("onServer");
    const auto change = [](const char* name, const QString& column, const QString& sqlValue,
                           const QString& stored, const QString& held,
                           const QString& onServer = {}) {
        QTest::newRow(name) << column << sqlValue << stored << held
                            << (onServer.isEmpty() ? held : onServer);
    };
    change("a date with a time of day", u"DateZ"_s, u"'2011-03-05 12:34:56'"_s,
           u"'2011-03-05 12:34:56'"_s, u"2011-03-05"_s);
    change("a date with a T and a time", u"DateP"_s, u"'2011-03-05T10:00'"_s,
           u"'2011-03-05T10:00'"_s, u"2011-03-05"_s);
    change("a date with blanks around it", u"DateP"_s, u"' 2011-03-05 '"_s, u"' 2011-03-05 '"_s,
           u"2011-03-05"_s);
    change("the year 0", u"DateZ"_s, u"'0000-01-01'"_s, u"'0000-01-01'"_s, u"1899-12-30"_s);
    change("a day not in the calendar", u"DateP"_s, u"'2011-02-31'"_s, u"'2011-02-31'"_s,
           u"1899-12-30"_s);
    change("a year past 9999", u"DateZ"_s, u"'12000-01-01'"_s, u"'12000-01-01'"_s, u"1899-12-30"_s);
    change("a day count past the year 9999", u"DateP"_s, u"3000000"_s, u"3000000"_s,
           u"1899-12-30"_s);
    change("a day count with a time of day", u"DateZ"_s, u"45000.75"_s, u"45000.75"_s,
           u"2023-03-15"_s);
    change("a date as a blob", u"DateZ"_s, u"x'323031312d30332d3035'"_s,
           u"X'323031312D30332D3035'"_s, u"2011-03-05"_s);
    change("a price that is no number", u"PriceP"_s, u"'abc'"_s, u"'abc'"_s, u"0"_s);
    change("a price with a group separator", u"PriceZ"_s, u"'1 500,00'"_s, u"'1 500,00'"_s, u"1"_s);
    change("a price as a blob", u"PriceZ"_s, u"x'3132'"_s, u"X'3132'"_s, u"12"_s);
    change("a status with a fraction", u"Flag1"_s, u"2.5"_s, u"2.5"_s, u"-1"_s);
    change("a status that is a text", u"Flag1"_s, u"'x1'"_s, u"'x1'"_s, u"-1"_s);
    change("an empty status", u"Flag1"_s, u"''"_s, u"''"_s, u"-1"_s);
    change("a status as a blob", u"Flag1"_s, u"x'33'"_s, u"X'33'"_s, u"-1"_s);
    change("a text with a NUL", u"Srok"_s, u"cast(x'410042' as text)"_s, u"'A\\x00B'"_s,
           u"'A\uFFFDB'"_s, u"A\uFFFDB"_s);
    change("a text that is not UTF-8", u"Name"_s, u"cast(x'd0a4ff41' as text)"_s, u"'Ф\\xFFA'"_s,
           u"'Ф\uFFFDA'"_s, u"Ф\uFFFDA"_s);
    change("a quote, a byte, a backslash and a line break", u"Name"_s,
           u"cast(x'27ff5c0a' as text)"_s, u"'''\\xFF\\x5C\\x0A'"_s, u"'''\uFFFD\\x5C\\x0A'"_s,
           u"'\uFFFD\\\n"_s);
}

void ServerDatabaseTest::refusesAValueThatWouldChangeUnlessAccepted()
{
    QFETCH(QString, column);
    QFETCH(QString, sqlValue);
    QFETCH(QString, stored);
    QFETCH(QString, held);
    QFETCH(QString, onServer);
    insertRequests({Request(), Request()});
    execSql(u"update T1 set %1 = %2 where Number = 2"_s.arg(column, sqlValue));
    const QString change = u"request 2, %1: %2 → %3"_s.arg(column, stored, held);

    const ToolRun refused = runNewDb(copyArguments(databaseUri()));
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(changeLines(refused.errors), QStringList{change});
    QVERIFY2(refused.errors.contains(u"nothing was copied"_s) &&
                 refused.errors.contains(u"--accept-changes REPORT"_s),
             qPrintable(refused.errors));
    QVERIFY(!hasRequestTable());

    const ToolRun accepted = runNewDb(copyArguments(databaseUri(), u"changes.txt"_s));
    QVERIFY2(accepted.exitCode == 0, qPrintable(accepted.errors));
    QCOMPARE(changeLines(fileText(u"changes.txt"_s)), QStringList{change});
    QCOMPARE(serverValueOfSecondRequest(column), onServer);
}

// A value of request 2 the server holds as it is, in a column declared as schema.sql declares
// it, or else as given, so that SQLite keeps the value as written; and the server's text of it.
void ServerDatabaseTest::copiesAValueThatStaysTheSameWithoutAList_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declaredType");
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<QString>("onServer");
    QTest::newRow("a price in the decimal comma form")
        << u"PriceZ"_s << QString() << u"'12,50'"_s << u"12.5"_s;
    QTest::newRow("a price as a plain text")
        << u"PriceP"_s << u"TEXT"_s << u"'-0.125'"_s << u"-0.125"_s;
    QTest::newRow("a day count") << u"DateZ"_s << QString() << u"40000"_s << u"2009-07-06"_s;
    QTest::newRow("a day count as a whole real")
        << u"DateZ"_s << u"BLOB"_s << u"40000.0"_s << u"2009-07-06"_s;
    QTest::newRow("the date zero")
        << u"DateP"_s << QString() << u"'1899-12-30'"_s << u"1899-12-30"_s;
    QTest::newRow("a blob of UTF-8 text") << u"Name"_s << QString() << u"x'd0a4'"_s << u"Ф"_s;
    QTest::newRow("a status as a whole real") << u"Flag1"_s << u"BLOB"_s << u"3.0"_s << u"3"_s;
    QTest::newRow("a status as its digits") << u"Flag1"_s << u"BLOB"_s << u"'3'"_s << u"3"_s;
}

void ServerDatabaseTest::copiesAValueThatStaysTheSameWithoutAList()
{
    QFETCH(QString, column);
    QFETCH(QString, declaredType);
    QFETCH(QString, sqlValue);
    QFETCH(QString, onServer);
    insertRequests({Request(), Request()});
    if (!declaredType.isEmpty()) {
        execSql(u"alter table T1 drop column %1"_s.arg(column));
        execSql(u"alter table T1 add column %1 %2"_s.arg(column, declaredType));
    }
    execSql(u"update T1 set %1 = %2 where Number = 2"_s.arg(column, sqlValue));

    const ToolRun copy = runNewDb(copyArguments(databaseUri()));
    QVERIFY2(copy.exitCode == 0, qPrintable(copy.errors));
    QVERIFY2(copy.errors.isEmpty() && !copy.output.contains(u"changed"_s),
             qPrintable(copy.errors + copy.output));
    QCOMPARE(serverValueOfSecondRequest(column), onServer);
}

// The report is written before the copy is committed: one that cannot be written, or would
// replace the request file, leaves the server and the file as they were.
void ServerDatabaseTest::changesNothingWhenTheReportCannotBeWritten_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("in a folder that is not there") << u"missing/changes.txt"_s << 1;
    QTest::newRow("in place of the request file") << u"./db"_s << 2;
}

void ServerDatabaseTest::changesNothingWhenTheReportCannotBeWritten()
{
    QFETCH(QString, report);
    QFETCH(int, exitCode);
    insertRequests({Request().with(&Request::status, 2.5)});

    const ToolRun copy = runNewDb(copyArguments(databaseUri(), report));
    QCOMPARE(copy.exitCode, exitCode);
    QVERIFY2(copy.errors.contains(report), qPrintable(copy.errors));
    QVERIFY(!hasRequestTable());
    QCOMPARE(scalar(u"select Flag1 from T1"_s).toDouble(), 2.5);
}

// A log made before part numbers were respelt as they are now: its part-number index is on
// another expression, and it tells no TRUNCATE. The upgrade makes that index again, on the
// expression the filter compares, keeps the requests, and is a no-op run a second time.
void ServerDatabaseTest::anUpgradeMakesAnEarlierIndexAgainAndTellsATruncate()
{
    const QStringList upgrade{u"--server"_s, databaseUri(), u"--upgrade"_s};
    const ToolRun nothingToUpgrade = runNewDb(upgrade);
    QCOMPARE(nothingToUpgrade.exitCode, 1);
    QVERIFY2(nothingToUpgrade.errors.contains(u"no request table"_s),
             qPrintable(nothingToUpgrade.errors));
    QCOMPARE(runNewDb({u"--server"_s, databaseUri()}).exitCode, 0);
    const std::unique_ptr<ServerConnection> server = connectToDatabase();
    server->execute(R"(DROP INDEX "ArtInd_trigrams")");
    server->execute(R"(CREATE INDEX "ArtInd_trigrams" ON "T1" USING gin ((replace(translate(
                       "ArtInd", 'ABC', 'abc'), ' ', '')) gin_trgm_ops))");
    server->execute(R"(COMMENT ON INDEX "NameInd_trigrams" IS NULL)");
    server->execute(R"(DROP TRIGGER "T1_truncate_told" ON "T1")");
    server->execute(R"(INSERT INTO "T1" ("Art", "ArtInd") VALUES ('ВК-12', 'вк-12'))");

    const ToolRun upgraded = runNewDb(upgrade);
    QCOMPARE(upgraded.exitCode, 0);
    QVERIFY2(upgraded.output.contains(u"expressions: \"ArtInd_trigrams\", \"NameInd_trigrams\"."_s),
             qPrintable(upgraded.output));
    QCOMPARE(singleValue(*server, R"(SELECT count(*) FROM "T1")"), u"1"_s);
    server->execute("SET enable_seqscan = off");
    const QByteArray filtered =
        u"EXPLAIN SELECT \"Number\" FROM \"T1\" WHERE %1 LIKE '%%bk12%%' ESCAPE E'\\\\'"_s
            .arg(ServerColumns::searchExpression(Schema::PartNumberKey, true))
            .toUtf8();
    const ServerResult plan = server->execute(filtered);
    QString planText;
    for (int row = 0; row < PQntuples(plan.get()); ++row)
        planText += QString::fromUtf8(PQgetvalue(plan.get(), row, 0)) + u'\n';
    QVERIFY2(planText.contains(u"ArtInd_trigrams"_s), qPrintable(planText));
    server->execute("LISTEN tarvelo_requests");
    server->execute(R"(TRUNCATE "T1")");
    QStringList told;
    waitForToldChanges(*server, 1, told);
    QCOMPARE(told, QStringList{u"T"_s});

    const ToolRun again = runNewDb(upgrade);
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(!again.output.contains(u"made again"_s) && again.output.contains(u"up to date"_s),
             qPrintable(again.output));
}

void ServerDatabaseTest::wrongArgumentsShowTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString uri = u"postgresql://nobody@127.0.0.1:1/none"_s;
    QTest::newRow("changes accepted without a file")
        << QStringList{u"--server"_s, uri, u"--accept-changes"_s, u"changes.txt"_s};
    QTest::newRow("no report") << QStringList{u"--server"_s, uri, u"--from"_s, u"db"_s,
                                              u"--accept-changes"_s};
    QTest::newRow("another option")
        << QStringList{u"--server"_s, uri, u"--from"_s, u"db"_s, u"--into"_s, u"changes.txt"_s};
    QTest::newRow("an upgrade with a copy")
        << QStringList{u"--server"_s, uri, u"--upgrade"_s, u"--from"_s, u"db"_s};
}

void ServerDatabaseTest::wrongArgumentsShowTheUsage()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runNewDb(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(u"[--from FILE [--accept-changes REPORT]]"_s),
             qPrintable(run.errors));
    QVERIFY(!QFile::exists(u"changes.txt"_s));
}

void ServerDatabaseTest::aConnectionThatFailsSaysWhyWithoutThePassword_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("password");
    const QUrl wrongPassword(TestServer().uriWithPassword(u"wrong-secret-1"_s));
    QTest::newRow("wrong password") << wrongPassword.toString() << u"wrong-secret-1"_s;
    QUrl closedPort = wrongPassword;
    closedPort.setPort(1);
    QTest::newRow("no server on the port") << closedPort.toString() << u"wrong-secret-1"_s;
    QTest::newRow("a host that does not exist")
        << u"postgresql://tarvelo:wrong-secret-2@nohost.invalid/db"_s << u"wrong-secret-2"_s;
    QTest::newRow("a URI libpq cannot read")
        << u"postgresql://tarvelo:wrong%zzsecret@127.0.0.1/db"_s << u"wrong%zzsecret"_s;
    QTest::newRow("keyword form") << u"host=127.0.0.1 port=1 password='wrong secret 3'"_s
                                  << u"wrong secret 3"_s;
}

void ServerDatabaseTest::aConnectionThatFailsSaysWhyWithoutThePassword()
{
    QFETCH(QString, uri);
    QFETCH(QString, password);
    const ToolRun run = runNewDb({u"--server"_s, uri});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(u"nothing was changed on the server"_s), qPrintable(run.errors));
    QVERIFY2(run.errors.count(u'\n') >= 2, qPrintable(run.errors));
    QVERIFY2(!run.errors.contains(password) && !run.output.contains(password),
             qPrintable(run.errors));
    QVERIFY(!hasRequestTable());
}

QTEST_GUILESS_MAIN(ServerDatabaseTest)
#include "tst_serverdb.moc"
