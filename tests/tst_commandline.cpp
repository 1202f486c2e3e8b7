// The program's command line, run as a user would in a terminal with no display at all: --help
// and --version answer, and a wrong option or argument is refused, without opening a window or
// touching the folder (no db, no sessions_fm appears).
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a terminal without any display offers; English texts, so that Qt's own are predictable.
QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A QT_QPA_PLATFORM inherited from the test run, such as offscreen, would let a window open
    // without a display and hide the very mistake looked for here.
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    // LC_ALL outranks LANG and the other LC_ variables, and its UTF-8 matches the decoding in
    // runProgram.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return environment;
}

// The defaults describe a failed run, so a Run that was never filled passes neither test.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString output;
    QString errors;
};

Run runProgram(const QString& folder, const QStringList& arguments)
{
    QProcess program;
    program.setProcessEnvironment(environmentWithoutDisplay());
    program.setWorkingDirectory(folder);
    // The arguments go as a list, with no shell between, so that a lone " " arrives as an argument
    // of its own.
    program.start(QStringLiteral(TARVELO_PROGRAM), arguments);
    // A program that opened its window instead would never end by itself.
    if (!program.waitForFinished(30000)) {
        // The second wait lets the killed process end before its status is read and the QProcess
        // is destroyed. A killed run reports CrashExit, which fails the NormalExit check in both
        // tests.
        program.kill();
        program.waitForFinished();
    }
    return {program.exitCode(), program.exitStatus(),
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void refusesBeforeStarting_data();
    void refusesBeforeStarting();
};

void TestCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedInOutput");

    // The closing newline is part of the expected text, so nothing may follow the version number
    // on its line.
    const QString version = u"Тарвело "_s + QStringLiteral(TARVELO_VERSION) + u'\n';
    const QStringList help{u"--help"_s, u"--version"_s, u"--database"_s, u"db"_s,
                           u"tarvelo-new-db"_s};
    QTest::newRow("--help") << QStringList{u"--help"_s} << help;
    QTest::newRow("-h") << QStringList{u"-h"_s} << help;
    QTest::newRow("--version") << QStringList{u"--version"_s} << QStringList{version};
    QTest::newRow("-v") << QStringList{u"-v"_s} << QStringList{version};
    // Qt's own options, with their values, are left for the toolkit rather than refused.
    QTest::newRow("Qt's options before --version")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"-style=fusion"_s, u"-reverse"_s,
                       u"--display"_s, u":99"_s,       u"--version"_s}
        << QStringList{version};
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedInOutput);
    // Each data row gets a new, empty folder as the working directory, so whatever is found in it
    // afterwards came from the program.
    QTemporaryDir folder;

    const Run run = runProgram(folder.path(), arguments);

    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    for (const QString& expected : expectedInOutput)
        QVERIFY2(run.output.contains(expected), qPrintable(run.output));
    // Even a warning printed beside the right answer fails the row.
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), {});
}

void TestCommandLine::refusesBeforeStarting_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Only a part of the message: the error must name what was refused, while its wording stays
    // free.
    QTest::addColumn<QString>("named");

    QTest::newRow("unknown long option") << QStringList{u"--bogus"_s} << u"bogus"_s;
    QTest::newRow("unknown option beside --version")
        << QStringList{u"--version"_s, u"--frobnicate"_s} << u"frobnicate"_s;
    QTest::newRow("Qt's option without its value") << QStringList{u"-platform"_s} << u"platform"_s;
    QTest::newRow("an argument") << QStringList{u"requests.db"_s} << u"requests.db"_s;
    // "fusion" is taken as the value of -style, which leaves "folder" as the argument to refuse.
    QTest::newRow("an argument after options")
        << QStringList{u"-style"_s, u"fusion"_s, u"folder"_s} << u"folder"_s;
    QTest::newRow("--database without its value") << QStringList{u"--database"_s} << u"database"_s;
    // A single space counts as empty here.
    QTest::newRow("--database with an empty one")
        << QStringList{u"--database"_s, u" "_s} << u"--database"_s;
}

void TestCommandLine::refusesBeforeStarting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QTemporaryDir folder;

    const Run run = runProgram(folder.path(), arguments);

    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.errors.contains(named), qPrintable(run.errors));
    // For "--version --frobnicate" this means that the version is not printed before the refusal.
    QCOMPARE(run.output, QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), {});
}

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)

#include "tst_commandline.moc"
