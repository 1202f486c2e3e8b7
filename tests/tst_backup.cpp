// The daily backup of the request file: which backups are made and kept, the copy made at start
// beside the open window, and the failures it reports once without holding the window up.
#include "app/backup/BackupRun.h"
#include "app/backup/BackupSchedule.h"
#include "app/backup/DailyBackup.h"
#include "common/RadioGroup.h"
#include "tests/support/Controls.h"
#include "tests/support/FileHolder.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

enum class NothingToBackUp { NoRequestFile, EmptyFileLeftByTheWindow, MadeToday };
Q_DECLARE_METATYPE(NothingToBackUp)

namespace {

// A Monday; the backups around it fall in ISO weeks 10 (3–9 March) and 11 (10–16 March).
const QDate Today(2025, 3, 17);
const QString NotMade = u"Резервная копия БД не создана."_s;

// The names of the daily backups from `first` to `last`.
QStringList dailyBackups(QDate first, QDate last)
{
    QStringList names;
    for (QDate day = first; day <= last; day = day.addDays(1))
        names.append(BackupSchedule::backupName(u"db"_s, day));
    return names;
}

// Everything in backups/, the hidden too, by name.
QStringList backupFolderFiles()
{
    return QDir(u"backups"_s).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList textColumn(sqlite3* database, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK)
        return {u"cannot read: "_s + QString::fromUtf8(sqlite3_errmsg(database))};
    QStringList texts;
    while (sqlite3_step(statement) == SQLITE_ROW)
        texts.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return texts;
}

// The file's schema and every request in it, each value quoted so that NULL, '' and each storage
// class read apart; read through a connection of its own.
QStringList contentOf(const QString& path)
{
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr);
    QStringList quoted;
    for (const QString& column : RequestColumns)
        quoted.append(u"quote("_s + column + u')');
    const QStringList content =
        textColumn(database, u"select sql from sqlite_schema order by name"_s) +
        textColumn(database,
                   u"select "_s + quoted.join(u"||'|'||"_s) + u" from T1 order by Number"_s);
    sqlite3_close(database);
    return content;
}

qint64 dataVersion(sqlite3* database)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "PRAGMA data_version", -1, &statement, nullptr);
    const qint64 version =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

void insertVariedRequests()
{
    insertRequests(
        {Request()
             .with(&Request::partNumber, u"W712"_s)
             .with(&Request::name, u"Фильтр масляный"_s)
             .with(&Request::salePrice, 1234.5),
         Request().with(&Request::customer, u"ООО «Ромашка»"_s),
         Request().with(&Request::partNumber, u"A2"_s).with(&Request::status, QVariant())});
}

// As the program does at start, once its window is shown; true once the run has ended.
bool backUp(QDate today)
{
    DailyBackup backup;
    QSignalSpy finished(&backup, &DailyBackup::finished);
    backup.start(today);
    return finished.wait(30000);
}

void showWindow(MainWindowFixture& fixture)
{
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
}

// Writes past this size fail as they do on a full disk, without filling one: the process's limit
// on the size of the files it writes, with the signal it then sends ignored.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupDue_data();
    void backupDue();
    void backupsKept_data();
    void backupsKept();
    void backupAtStartHoldsTheRequestsAndLeavesTheFileAsItWas();
    void requestFilesInOneFolderKeepBackupsOfTheirOwn();
    void nothingToBackUpSaysNothing_data();
    void nothingToBackUpSaysNothing();
    void heldFileIsReportedOnceAndTheWindowKeepsWorking();
    void backupsFolderThatIsAFileIsReported();
    void fullDiskIsReportedAndLeavesNoPartialFile();
    void closingDuringTheCopyLeavesNothingBehind();
    void stoppedCopyLeavesNoFile();
};

void TestBackup::backupDue_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("due"); // null: none

    const QString todays = u"db-2025-03-17"_s;
    QTest::newRow("no backup yet") << QStringList() << todays;
    QTest::newRow("yesterday's") << QStringList{u"db-2025-03-16"_s} << todays;
    QTest::newRow("last year's on this day") << QStringList{u"db-2024-03-17"_s} << todays;
    QTest::newRow("today's") << QStringList{u"db-2025-03-16"_s, todays} << QString();
    // A clock once set ahead leaves a backup "from the future"; the days go on being backed up.
    QTest::newRow("a later day's") << QStringList{u"db-2025-04-01"_s} << todays;
    QTest::newRow("other spellings and names do not count")
        << QStringList{u"db-2025-3-17"_s,       u"db-20250317"_s,
                       u"db-2025-03-17.part"_s, u"db-2025-03-17.a1B2c3.part"_s,
                       u"Db-2025-03-17"_s,      u"db"_s}
        << todays;
    QTest::newRow("another request file's of today")
        << QStringList{u"db-old-2025-03-17"_s, u"db.old-2025-03-17"_s} << todays;
}

void TestBackup::backupDue()
{
    QFETCH(QStringList, files);
    QFETCH(QString, due);
    QCOMPARE(BackupSchedule::backupDue(u"db"_s, files, Today).value_or(QString()), due);
}

void TestBackup::backupsKept_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("kept");

    const QStringList seven = dailyBackups(QDate(2025, 3, 10), QDate(2025, 3, 16));
    QTest::newRow("no backups") << QStringList() << QStringList();
    QTest::newRow("the seven dailies") << seven << seven;
    // Six weeks of daily backups up to a Sunday: the week of the dailies, then the Sunday of
    // each of the four weeks before it.
    QTest::newRow("every day for six weeks")
        << dailyBackups(QDate(2025, 2, 1), QDate(2025, 3, 16))
        << seven + QStringList{u"db-2025-03-09"_s, u"db-2025-03-02"_s, u"db-2025-02-23"_s,
                               u"db-2025-02-16"_s};
    // On the Monday the oldest daily is a Tuesday: the Monday before it, of the same week, goes;
    // the weeks before keep their newest.
    QTest::newRow("the week of the oldest daily keeps no weekly")
        << dailyBackups(QDate(2025, 3, 1), QDate(2025, 3, 17))
        << dailyBackups(QDate(2025, 3, 11), QDate(2025, 3, 17)) +
               QStringList{u"db-2025-03-09"_s, u"db-2025-03-02"_s};
    // Weeks without a backup do not count; 30 December 2024 is in the first week of 2025, the
    // 29th in the last week of 2024.
    QTest::newRow("weeks with gaps across the new year")
        << dailyBackups(QDate(2025, 6, 1), QDate(2025, 6, 7)) +
               QStringList{u"db-2025-01-15"_s, u"db-2025-01-14"_s, u"db-2024-12-30"_s,
                           u"db-2024-12-29"_s, u"db-2024-11-01"_s, u"db-2024-10-01"_s}
        << dailyBackups(QDate(2025, 6, 1), QDate(2025, 6, 7)) +
               QStringList{u"db-2025-01-15"_s, u"db-2024-12-30"_s, u"db-2024-12-29"_s,
                           u"db-2024-11-01"_s};
    const QStringList others{u"notes.txt"_s,         u"db"_s,
                             u"db-2025-02-30"_s,     u"db-2025-3-01"_s,
                             u"db-2019-01-01~"_s,    u"db-2019-01-01.x1Y2z3.part"_s,
                             u"db-old-2019-01-01"_s, u"old-2019-01-01"_s};
    QTest::newRow("files of other names stay")
        << others + dailyBackups(QDate(2025, 1, 1), QDate(2025, 3, 16))
        << others + seven +
               QStringList{u"db-2025-03-09"_s, u"db-2025-03-02"_s, u"db-2025-02-23"_s,
                           u"db-2025-02-16"_s};
}

void TestBackup::backupsKept()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, kept);
    const QStringList deleted = BackupSchedule::backupsToDelete(u"db"_s, files);
    QStringList left = files;
    for (const QString& name : deleted)
        QVERIFY2(left.removeOne(name), qPrintable(name));
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
}

// The copy is made through a connection of its own that only reads: the file keeps its bytes, and
// the window's connection sees no other program's commit, so its search index stays in use.
void TestBackup::backupAtStartHoldsTheRequestsAndLeavesTheFileAsItWas()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertVariedRequests();
    QVERIFY(QDir().mkdir(u"backups"_s));
    for (const QString& name : dailyBackups(QDate(2025, 3, 9), QDate(2025, 3, 16)))
        QVERIFY(writeFile(u"backups/"_s + name, "an older backup"));
    QVERIFY(writeFile(u"backups/notes.txt"_s, "the user's"));
    fixture.startWithSearchIndex();
    showWindow(fixture);
    const QByteArray bytesBefore = fileBytes(u"db"_s);
    const qint64 versionBefore = dataVersion(fixture.fileStore().connection.handle());
    const quint64 answeredBefore = fixture.fileStore().search.answeredLists();

    QVERIFY(backUp(Today));

    QVERIFY(fixture.dialogs.shown.isEmpty());
    QCOMPARE(contentOf(u"backups/db-2025-03-17"_s), contentOf(u"db"_s));
    QCOMPARE(contentOf(u"db"_s).size(), 4);
    QCOMPARE(fileBytes(u"db"_s), bytesBefore);
    QCOMPARE(dataVersion(fixture.fileStore().connection.handle()), versionBefore);
    // The 7 newest, 11 to 17 March, and the newest of the week before theirs.
    QCOMPARE(backupFolderFiles(), QStringList{u"db-2025-03-09"_s} +
                                      dailyBackups(QDate(2025, 3, 11), Today) +
                                      QStringList{u"notes.txt"_s});
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"w7"_s);
    QCOMPARE(fixture.listedNumbers(), QList<int>{1});
    QVERIFY(fixture.fileStore().search.answeredLists() > answeredBefore);
    QVERIFY(!fixture.fileStore().search.isWaitingForQuiet());
}

// A request file opened by its path is backed up beside it under its own name: today's backup of
// the other file in the folder is not its own, and the other's backups are never deleted for it.
void TestBackup::requestFilesInOneFolderKeepBackupsOfTheirOwn()
{
    WorkingDirectory directory;
    createRequestTable();
    insertVariedRequests();
    QVERIFY(QFile::copy(u"db"_s, u"old.db"_s));
    execSql(u"delete from T1 where Number > 1"_s);
    QVERIFY(QDir().mkdir(u"backups"_s));
    const QStringList dbBackups = dailyBackups(QDate(2025, 2, 1), Today);
    for (const QString& name : dbBackups)
        QVERIFY(writeFile(u"backups/"_s + name, "db's backup"));
    const std::atomic_bool running = false;

    QCOMPARE(backUpRequestFile(directory.path() + u"/old.db"_s, Today, running), std::nullopt);

    QCOMPARE(contentOf(u"backups/old.db-2025-03-17"_s), contentOf(u"old.db"_s));
    QVERIFY(contentOf(u"old.db"_s) != contentOf(u"db"_s));
    QCOMPARE(backupFolderFiles(), (dbBackups + QStringList{u"old.db-2025-03-17"_s}));
}

void TestBackup::nothingToBackUpSaysNothing_data()
{
    QTest::addColumn<NothingToBackUp>("situation");
    QTest::addColumn<QStringList>("backups");

    QTest::newRow("no request file") << NothingToBackUp::NoRequestFile << QStringList();
    QTest::newRow("the empty file the window leaves where it found none")
        << NothingToBackUp::EmptyFileLeftByTheWindow << QStringList();
    QTest::newRow("today's made already")
        << NothingToBackUp::MadeToday << QStringList{u"db-2025-03-17"_s};
}

void TestBackup::nothingToBackUpSaysNothing()
{
    QFETCH(NothingToBackUp, situation);
    QFETCH(QStringList, backups);
    MainWindowFixture fixture;
    if (situation == NothingToBackUp::MadeToday) {
        createRequestTable();
        insertVariedRequests();
        QVERIFY(QDir().mkdir(u"backups"_s));
        QVERIFY(writeFile(u"backups/db-2025-03-17"_s, "made earlier today"));
    }
    if (situation != NothingToBackUp::NoRequestFile) {
        fixture.start();
        showWindow(fixture);
    }
    // On a file without the request table the window has said so already.
    const QStringList shownAtStart = fixture.dialogs.shown;

    QVERIFY(backUp(Today));

    QCOMPARE(fixture.dialogs.shown, shownAtStart);
    QCOMPARE(QFile::exists(u"db"_s), situation != NothingToBackUp::NoRequestFile);
    QCOMPARE(backupFolderFiles(), backups);
    if (situation == NothingToBackUp::MadeToday)
        QCOMPARE(fileBytes(u"backups/db-2025-03-17"_s), QByteArray("made earlier today"));
    else
        QVERIFY(!QFile::exists(u"backups"_s));
}

// Another program holds the file beyond the busy timeout: start returns at once, the window is
// used meanwhile, and the failure is said once, with SQLite's reason.
void TestBackup::heldFileIsReportedOnceAndTheWindowKeepsWorking()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertVariedRequests();
    fixture.start();
    showWindow(fixture);
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));

    DailyBackup backup;
    QSignalSpy finished(&backup, &DailyBackup::finished);
    backup.start(Today);
    QVERIFY(backup.isRunning());
    child<QAction>(*fixture.window, u"aboutAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(backup.isRunning());
    QVERIFY(finished.wait(30000));

    const QString failure = NotMade + u'\r' + QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    QCOMPARE(fixture.dialogs.shown.mid(1), QStringList{failure});
    QCOMPARE(backupFolderFiles(), QStringList());
    holder.release();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    typeText(child<QLineEdit>(*fixture.window, u"partNumberFilter"_s), u"w7"_s);
    QCOMPARE(fixture.listedNumbers(), QList<int>{1});
    QCOMPARE(fixture.dialogs.shown.mid(1), QStringList{failure});
}

void TestBackup::backupsFolderThatIsAFileIsReported()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertVariedRequests();
    QVERIFY(writeFile(u"backups"_s, "not a folder"));
    fixture.start();
    showWindow(fixture);

    QVERIFY(backUp(Today));

    QCOMPARE(fixture.dialogs.shown,
             QStringList{
                 NotMade + u'\r' +
                 QString::fromLocal8Bit(std::make_error_code(std::errc::file_exists).message())});
    QCOMPARE(fileBytes(u"backups"_s), QByteArray("not a folder"));
}

// The copy that cannot be written whole is removed: no file in backups/ passes for a backup.
void TestBackup::fullDiskIsReportedAndLeavesNoPartialFile()
{
    MainWindowFixture fixture;
    createRequestTable();
    execSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
            u"insert into T1 (Art, Srok) select 'A' || i, hex(randomblob(500)) from n"_s);
    QVERIFY(QFileInfo(u"db"_s).size() > 1024 * 1024);
    {
        const FileSizeLimit smallDisk(256 * 1024);
        QVERIFY(smallDisk.isSet());
        QVERIFY(backUp(Today));
    }

    QCOMPARE(fixture.dialogs.shown.size(), 1);
    const QStringList lines = fixture.dialogs.shown.first().split(u'\r');
    QCOMPARE(lines.first(), NotMade);
    const QStringList writeFailures{QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)),
                                    QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR))};
    QVERIFY2(lines.size() == 2 && writeFailures.contains(lines.last()),
             qPrintable(fixture.dialogs.shown.first()));
    QCOMPARE(backupFolderFiles(), QStringList());
}

// The program closed while the copy waits for a held file: the copy is abandoned, its partial
// file removed, and nothing is said.
void TestBackup::closingDuringTheCopyLeavesNothingBehind()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertVariedRequests();
    FileHolder holder;
    QVERIFY(holder.hold("begin exclusive"));
    auto backup = std::make_unique<DailyBackup>();
    backup->start(Today);
    QTRY_VERIFY(!backupFolderFiles().isEmpty());

    backup.reset();

    QCoreApplication::processEvents();
    QCOMPARE(backupFolderFiles(), QStringList());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// Closing the program stops a copy under way between two steps.
void TestBackup::stoppedCopyLeavesNoFile()
{
    WorkingDirectory directory;
    createRequestTable();
    insertVariedRequests();
    const std::atomic_bool stopped = true;

    QVERIFY(!backUpRequestFile(u"db"_s, Today, stopped).has_value());

    QCOMPARE(backupFolderFiles(), QStringList());
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
