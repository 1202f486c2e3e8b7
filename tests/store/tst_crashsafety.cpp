// The program killed while it writes: tarvelo-crash-writer makes the program's own writes and is
// killed at random moments, then started again. Every write it journalled as saved must be in
// the file exactly, and the file must stay sound.
#include "tests/support/Fixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Kills = 200;
// A fixed seed, so that a failure comes back with the same kill moments.
constexpr unsigned Seed = 20110305;
constexpr int LongestDelayUs = 50000;

// What the journal says the writer saved, and which writes may be in the file unjournalled.
struct Journal {
    QSet<qint64> inserted;           // seq of every journalled insert
    QHash<qint64, qint64> renamedBy; // Number -> seq of its last journalled update
    int updates = 0;
    // The write after a run's last journal line may have been committed when the kill came.
    QSet<qint64> unjournalled;
    qint64 readUpTo = 0;
};

// The request insert seq writes; the writer makes the same one.
QStringList insertedRow(qint64 seq)
{
    const QString n = QString::number(seq);
    const QString customer = u"Кто "_s + QString::number(seq % 7);
    return {u"w"_s + n,
            u"w"_s + n,
            customer,
            customer.toLower(),
            u"Склад"_s,
            u"склад"_s,
            u"RUB"_s,
            n + u".5"_s,
            n + u".25"_s,
            u"срок "_s + n,
            QDate(2011, 1, 1).addDays(seq % 365).toString(u"yyyy-MM-dd"_s),
            QString::number(seq % 5)};
}

// Takes the lines the last run appended; returns the seq of its last journalled write, or
// before when it journalled none. A line cut short by the kill is removed, as if never written.
qint64 readNewLines(Journal& journal, qint64 before)
{
    QFile file(u"journal"_s);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(journal.readUpTo))
        qFatal("cannot read the journal");
    const QByteArray added = file.readAll();
    const qsizetype complete = added.lastIndexOf('\n') + 1;
    if (complete < added.size() && !file.resize(journal.readUpTo + complete))
        qFatal("cannot cut the journal");
    journal.readUpTo += complete;

    qint64 last = before;
    for (const QByteArray& line : added.left(complete).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.isEmpty())
            continue;
        last = words.last().toLongLong();
        if (words.size() == 2 && words[0] == "I") {
            journal.inserted.insert(last);
        } else if (words.size() == 3 && words[0] == "U") {
            journal.renamedBy.insert(words[1].toLongLong(), last);
            ++journal.updates;
        } else {
            qFatal("unreadable journal line: %s", line.constData());
        }
    }
    return last;
}

struct StoredRequest {
    qint64 number;
    QString name;
    QString nameInd;
    QStringList others; // the columns insertedRow() gives, in its order
};

QList<StoredRequest> storedRequests()
{
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open("db", &database) != SQLITE_OK ||
        sqlite3_prepare_v2(database,
                           "select Number, Name, NameInd, Art, ArtInd, Who, WhoInd, Gde, GdeInd, "
                           "Valuta, PriceZ, PriceP, Srok, DateP, Flag1 from T1",
                           -1, &statement, nullptr) != SQLITE_OK)
        qFatal("cannot read db: %s", sqlite3_errmsg(database));
    const auto text = [statement](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    QList<StoredRequest> requests;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        StoredRequest request{sqlite3_column_int64(statement, 0), text(1), text(2), {}};
        for (int column = 3; column < sqlite3_column_count(statement); ++column)
            request.others.append(text(column));
        requests.append(request);
    }
    const int result = sqlite3_finalize(statement);
    sqlite3_close(database);
    if (result != SQLITE_OK)
        qFatal("cannot read db");
    return requests;
}

qint64 seqOfUpdateName(const QString& name)
{
    return name.startsWith(u'u') ? name.mid(1).toLongLong() : -1;
}

// Every request in the file is one the journal or an unjournalled last write accounts for, once
// and with its values; every journalled insert is there; and each request's Name is the one its
// last journalled write gave it, or one an unjournalled update made later.
void verifyStored(const Journal& journal)
{
    QCOMPARE(scalar(u"pragma integrity_check"_s).toString(), u"ok"_s);

    QHash<qint64, qint64> numberOfSeq;
    for (const StoredRequest& request : storedRequests()) {
        const qint64 seq = request.others.value(0).mid(1).toLongLong();
        QVERIFY2(journal.inserted.contains(seq) || journal.unjournalled.contains(seq),
                 qPrintable(u"request %1 was never written: "_s.arg(request.number) +
                            request.others.join(u'|')));
        QVERIFY2(!numberOfSeq.contains(seq), qPrintable(u"w%1 is stored twice"_s.arg(seq)));
        numberOfSeq.insert(seq, request.number);
        QCOMPARE(request.others, insertedRow(seq));

        const qint64 renamed = journal.renamedBy.value(request.number, -1);
        const QString journalledName =
            renamed >= 0 ? u"u"_s + QString::number(renamed) : u"n"_s + QString::number(seq);
        const qint64 laterSeq = seqOfUpdateName(request.name);
        const bool renamedUnjournalled =
            journal.unjournalled.contains(laterSeq) && laterSeq > std::max(seq, renamed);
        QVERIFY2(request.name == journalledName || renamedUnjournalled,
                 qPrintable(u"request %1 is named %2, journalled as %3"_s.arg(request.number)
                                .arg(request.name, journalledName)));
        QCOMPARE(request.nameInd, request.name);
    }
    for (const qint64 seq : journal.inserted)
        QVERIFY2(numberOfSeq.contains(seq), qPrintable(u"journalled w%1 is lost"_s.arg(seq)));
    const QList<qint64> numbers = numberOfSeq.values();
    for (auto update = journal.renamedBy.cbegin(); update != journal.renamedBy.cend(); ++update)
        QVERIFY2(numbers.contains(update.key()),
                 qPrintable(u"renamed request %1 is lost"_s.arg(update.key())));
}

bool waitForReady(QProcess& writer)
{
    const QDeadlineTimer deadline(10000);
    if (!writer.waitForStarted(int(deadline.remainingTime())))
        return false;
    while (!writer.canReadLine()) {
        if (!writer.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return writer.readLine() == "ready\n";
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLosesNoJournalledWrite();
};

void TestCrashSafety::killedWriterLosesNoJournalledWrite()
{
    WorkingDirectory directory;
    createRequestTable();
    std::mt19937 random(Seed);
    std::uniform_int_distribution<int> delayUs(0, LongestDelayUs);
    Journal journal;
    int leftJournals = 0;
    QElapsedTimer elapsed;
    elapsed.start();

    qint64 first = 1;
    for (int kill = 1; kill <= Kills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(TARVELO_CRASH_WRITER),
                     {directory.path(), QString::number(first)});
        QVERIFY2(waitForReady(writer), writer.readAllStandardError().constData());
        // The kill moment itself is what is drawn, so this is a wait for no condition.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        QVERIFY2(writer.exitStatus() == QProcess::CrashExit,
                 writer.readAllStandardError().constData());

        // A kill in the middle of a write leaves its rollback journal behind.
        if (QFileInfo(u"db-journal"_s).size() > 0)
            ++leftJournals;
        const qint64 last = readNewLines(journal, first - 1);
        journal.unjournalled.insert(last + 1);
        first = last + 2;
        // Every other run finds the file as the kill left it and recovers it itself.
        if (kill % 2 == 0) {
            verifyStored(journal);
            if (QTest::currentTestFailed())
                return;
        }
    }

    const QString summary =
        u"%1 kills (%2 in the middle of a write), %3 journalled writes (%4 inserts, "
        u"%5 updates), %6 ms"_s.arg(Kills)
            .arg(leftJournals)
            .arg(journal.inserted.size() + journal.updates)
            .arg(journal.inserted.size())
            .arg(journal.updates)
            .arg(elapsed.elapsed());
    qInfo("%s", qPrintable(summary));
    QVERIFY2(!journal.inserted.isEmpty() && journal.updates > 0, qPrintable(summary));
}

QTEST_GUILESS_MAIN(TestCrashSafety)

#include "tst_crashsafety.moc"
