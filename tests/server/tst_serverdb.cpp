// tarvelo-new-db --server URL [--from FILE], run as a user runs it against a real PostgreSQL
// server: the table it makes, the values it copies compared one by one with the program's own
// reading of the file, and every refusal leaving the server as it was.
#include "store/Schema.h"
#include "store/file/ReadOnlyFile.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/server/ServerConnection.h"
#include "tests/support/Fixture.h"
#include "tests/support/server/TestServer.h"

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
    void copiesEveryValueAsTheProgramReadsIt();
    void refusesATableThatHoldsRequests();
    void refusesWhatTheServerCannotHold_data();
    void refusesWhatTheServerCannotHold();
    void aConnectionThatFailsSaysWhyWithoutThePassword_data();
    void aConnectionThatFailsSaysWhyWithoutThePassword();

private:
    // The URI of the test's own empty database.
    QString databaseUri() const { return m_database; }
    std::unique_ptr<ServerConnection> connectToDatabase() const;
    bool hasRequestTable() const;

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
    QTRY_VERIFY([&] {
        PQconsumeInput(server->handle());
        while (PGnotify* notice = PQnotifies(server->handle())) {
            told.append(QString::fromUtf8(notice->extra));
            PQfreemem(notice);
        }
        return told.size() >= 4;
    }());
    QCOMPARE(told, QStringList({u"I "_s + first, u"U "_s + first, u"D "_s + first, u"T"_s}));
    const QString next =
        singleValue(*server, R"(INSERT INTO "T1" ("Art") VALUES ('C') RETURNING "Number")");
    QVERIFY2(next.toLongLong() > first.toLongLong(), "a deleted request's key came back");

    const ToolRun again = runNewDb({u"--server"_s, databaseUri()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.errors.contains(u"already has the request table"_s), qPrintable(again.errors));
    QCOMPARE(singleValue(*server, R"(SELECT count(*) FROM "T1")"), u"1"_s);
}

void ServerDatabaseTest::copiesEveryValueAsTheProgramReadsIt()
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
    const ToolRun copy =
        runNewDb({u"--server"_s, databaseUri(), u"--from"_s, QDir::current().filePath(u"db"_s)});
    QVERIFY2(copy.exitCode == 0, qPrintable(copy.errors));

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

    const ToolRun copy =
        runNewDb({u"--server"_s, databaseUri(), u"--from"_s, QDir::current().filePath(u"db"_s)});
    QCOMPARE(copy.exitCode, 1);
    QVERIFY2(copy.errors.contains(u"already holds requests"_s), qPrintable(copy.errors));
    QCOMPARE(singleValue(*server, R"(SELECT string_agg("Art", ',') FROM "T1")"), u"SERVER-1"_s);
}

void ServerDatabaseTest::refusesWhatTheServerCannotHold_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqlValue");
    QTest::newRow("text that is not UTF-8") << u"Name"_s << u"cast(x'ff41' as text)"_s;
    QTest::newRow("a NUL character") << u"Srok"_s << u"cast(x'410042' as text)"_s;
    QTest::newRow("a date past 9999") << u"DateZ"_s << u"'12000-01-01'"_s;
}

void ServerDatabaseTest::refusesWhatTheServerCannotHold()
{
    QFETCH(QString, column);
    QFETCH(QString, sqlValue);
    insertRequests({Request(), Request()});
    execSql(u"update T1 set %1 = %2 where Number = 2"_s.arg(column, sqlValue));

    const ToolRun copy =
        runNewDb({u"--server"_s, databaseUri(), u"--from"_s, QDir::current().filePath(u"db"_s)});
    QCOMPARE(copy.exitCode, 1);
    QVERIFY2(copy.errors.contains(u"request 2"_s) && copy.errors.contains(column),
             qPrintable(copy.errors));
    QVERIFY2(copy.errors.contains(u"nothing was changed"_s), qPrintable(copy.errors));
    QVERIFY(!hasRequestTable());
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
