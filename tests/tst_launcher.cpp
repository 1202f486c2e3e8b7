// The menu entry's command, tarvelo-launcher, installed beside tarvelo-new-db and a stand-in for
// tarvelo that notes where it was started and with what: it must start the program in the data
// folder of the XDG rules, made with an empty request table the first time, and never touch a
// request file that is already there.
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where tarvelo was started, then its arguments, one a line.
const QString StandInScript = uR"(#!/bin/sh
pwd > "$STAND_IN_LOG"
printf '%s\n' "$@" >> "$STAND_IN_LOG"
)"_s;

// The installed layout in the working directory: bin/ with the launcher and the programs it
// runs; home/ for HOME.
void installLauncher()
{
    QVERIFY(QDir().mkpath(u"bin"_s));
    QVERIFY(QDir().mkpath(u"home"_s));
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_LAUNCHER), u"bin/tarvelo-launcher"_s));
    QVERIFY(QFile::link(QStringLiteral(TARVELO_NEW_DB), u"bin/tarvelo-new-db"_s));
    QFile standIn(u"bin/tarvelo"_s);
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    standIn.write(StandInScript.toUtf8());
    standIn.close();
    QVERIFY(standIn.setPermissions(standIn.permissions() | QFileDevice::ExeOwner));
}

// Runs the launcher with HOME in the working directory and XDG_DATA_HOME as given (unset for a
// null string); returns the stand-in's log lines: its folder, then its arguments.
QStringList runLauncher(const QString& dataHome, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, QDir::current().absoluteFilePath(u"home"_s));
    environment.remove(u"XDG_DATA_HOME"_s);
    environment.remove(u"XDG_CONFIG_HOME"_s);
    if (!dataHome.isNull())
        environment.insert(u"XDG_DATA_HOME"_s, dataHome);
    environment.insert(u"STAND_IN_LOG"_s, QDir::current().absoluteFilePath(u"stand-in.log"_s));
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start(u"bin/tarvelo-launcher"_s, arguments);
    if (!launcher.waitForFinished(30000))
        return {u"the launcher did not end"_s};
    if (launcher.exitStatus() != QProcess::NormalExit || launcher.exitCode() != 0)
        return {u"the launcher failed: "_s + QString::fromUtf8(launcher.readAllStandardError())};
    QFile log(u"stand-in.log"_s);
    if (!log.open(QIODevice::ReadOnly))
        return {u"tarvelo was not started"_s};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The number of requests in the folder's db, or -1 when it has no request table (or no db).
qint64 requestsIn(const QString& folder)
{
    const QByteArray path = QDir(folder).filePath(u"db"_s).toUtf8();
    sqlite3* db = nullptr;
    qint64 count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM T1", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInTheDataFolder_data();
    void startsInTheDataFolder();
    void makesTheRequestFileOnlyWhenThereIsNone_data();
    void makesTheRequestFileOnlyWhenThereIsNone();
    void opensTheLogTheConfigurationNames_data();
    void opensTheLogTheConfigurationNames();
};

void TestLauncher::startsInTheDataFolder_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("expectedFolder");

    // Relative to the working directory, which holds home/ (HOME).
    QTest::newRow("XDG_DATA_HOME set") << u"<here>/data"_s << u"data/tarvelo"_s;
    QTest::newRow("XDG_DATA_HOME set, folder yet to make")
        << u"<here>/new/data"_s << u"new/data/tarvelo"_s;
    QTest::newRow("XDG_DATA_HOME unset") << QString() << u"home/.local/share/tarvelo"_s;
    QTest::newRow("XDG_DATA_HOME empty") << u""_s << u"home/.local/share/tarvelo"_s;
    // The XDG rules call a relative path invalid: it is ignored.
    QTest::newRow("XDG_DATA_HOME relative") << u"data"_s << u"home/.local/share/tarvelo"_s;
}

void TestLauncher::startsInTheDataFolder()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, expectedFolder);
    WorkingDirectory here;
    installLauncher();
    const QStringList arguments{u"-style"_s, u"fusion"_s, u"two words"_s};

    const QStringList started = runLauncher(
        dataHome.isNull() ? dataHome : dataHome.replace(u"<here>"_s, here.path()), arguments);

    const QString folder = QDir(here.path()).absoluteFilePath(expectedFolder);
    QCOMPARE(started, QStringList{folder} + arguments);
    QCOMPARE(requestsIn(folder), 0);
}

void TestLauncher::makesTheRequestFileOnlyWhenThereIsNone_data()
{
    QTest::addColumn<QByteArray>("present");
    QTest::addColumn<qint64>("expectedRequests");

    QTest::newRow("no db") << QByteArray() << qint64(0);
    // What tarvelo leaves where it finds no db: it holds nothing and is filled in.
    QTest::newRow("empty db file") << QByteArray("") << qint64(0);
    QTest::newRow("db with a request") << QByteArray("one request") << qint64(1);
}

void TestLauncher::makesTheRequestFileOnlyWhenThereIsNone()
{
    QFETCH(QByteArray, present);
    QFETCH(qint64, expectedRequests);
    WorkingDirectory here;
    installLauncher();
    const QString folder = here.path() + u"/data/tarvelo"_s;
    // The program's backups beside db, which a new db must leave as they are.
    QVERIFY(QDir().mkpath(folder + u"/backups"_s));
    QFile backup(folder + u"/backups/db-2011-03-05"_s);
    QVERIFY(backup.open(QIODevice::WriteOnly));
    backup.write("a backup");
    backup.close();
    if (!present.isNull()) {
        QDir::setCurrent(folder);
        if (present.isEmpty()) {
            QFile empty(u"db"_s);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else {
            createRequestTable();
            insertRequests({Request()});
        }
        QDir::setCurrent(here.path());
    }

    const QStringList started = runLauncher(here.path() + u"/data"_s, {});

    QCOMPARE(started, QStringList{folder});
    QCOMPARE(requestsIn(folder), expectedRequests);
    QCOMPARE(QDir(folder + u"/backups"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"db-2011-03-05"_s});
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray("a backup"));
}

void TestLauncher::opensTheLogTheConfigurationNames_data()
{
    QTest::addColumn<QByteArray>("configured");
    QTest::addColumn<QString>("database");

    QTest::newRow("a server") << QByteArray("postgresql://anna@srv:5432/zakupki\n")
                              << u"postgresql://anna@srv:5432/zakupki"_s;
    QTest::newRow("a file, blanks and a Windows line end around it")
        << QByteArray("  /srv/общий журнал/db \r\nsecond line\n") << u"/srv/общий журнал/db"_s;
    QTest::newRow("an empty file: the data folder's db") << QByteArray("\n") << QString();
}

void TestLauncher::opensTheLogTheConfigurationNames()
{
    QFETCH(QByteArray, configured);
    QFETCH(QString, database);
    WorkingDirectory here;
    installLauncher();
    QVERIFY(QDir().mkpath(u"home/.config/tarvelo"_s));
    QFile configuration(u"home/.config/tarvelo/database"_s);
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(configured);
    configuration.close();

    const QStringList started = runLauncher(QString(), {u"-style"_s, u"fusion"_s});

    const QString folder = QDir(here.path()).absoluteFilePath(u"home/.local/share/tarvelo"_s);
    const QStringList options =
        database.isNull() ? QStringList() : QStringList{u"--database"_s, database};
    const QStringList expected =
        QStringList{folder} + options + QStringList{u"-style"_s, u"fusion"_s};
    QCOMPARE(started, expected);
    QCOMPARE(requestsIn(folder), database.isNull() ? 0 : -1);
}

QTEST_GUILESS_MAIN(TestLauncher)

#include "tst_launcher.moc"
