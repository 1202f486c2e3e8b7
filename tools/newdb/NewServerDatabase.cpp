// Makes the request table of a shared log on a PostgreSQL server, and copies a request file into
// it when asked to; all in one transaction, so a failure leaves the server as it was. A value of
// the file that would change on its way refuses the copy, unless the changes are accepted and
// listed in a report. Run by tarvelo-new-db --server URL [--from FILE [--accept-changes REPORT]],
// under that name (exec -a); or, with --upgrade, brings a table an earlier version made up to date.
#include "store/server/ServerConnection.h"
#include "tools/newdb/ChangeReport.h"
#include "tools/newdb/FileCopy.h"
#include "tools/newdb/ServerSchema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the tool tells its user, each line under its own name.
class Messages
{
public:
    explicit Messages(QString programName) : m_programName(std::move(programName)) {}

    const QString& programName() const { return m_programName; }

    void say(std::FILE* stream, const QString& text) const
    {
        std::fputs(qPrintable(m_programName + u": "_s + text + u'\n'), stream);
        std::fflush(stream);
    }

    // On a terminal, one line that counts up; elsewhere, nothing until the copy's own last line.
    void showProgress(qint64 copied, qint64 total) const
    {
        if (!isatty(STDERR_FILENO))
            return;
        std::fputs(
            qPrintable(
                u"\r%1: copied %2 of %3 requests"_s.arg(m_programName).arg(copied).arg(total)),
            stderr);
        if (copied == total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    QString m_programName;
};

struct Request {
    QString server;
    QString file;         // empty: the table alone
    QString report;       // empty: a value that would change refuses the copy
    bool upgrade = false; // the table of an earlier version brought up to date, nothing made
};

ValueChanges valueChangesOf(const Request& request)
{
    return request.report.isEmpty() ? ValueChanges::Refused : ValueChanges::Accepted;
}

void tellChangesAccepted(const CopiedRequests& copied, const Request& request,
                         const Messages& messages)
{
    if (request.report.isEmpty())
        return;
    messages.say(stdout, u"%1 of the file's values were changed on their way to the server, as "
                         "listed in %2"_s.arg(copied.changes.size())
                             .arg(request.report));
}

// Lists every value that would change, and how the user can go on.
void tellChangesRefused(const ValuesWouldChange& refusal, const Messages& messages)
{
    for (const QString& change : refusal.changes())
        messages.say(stderr, change);
    messages.say(stderr, u"%1 of the file's values would change on their way to the server, as "
                         "listed above; nothing was copied, and nothing was changed on the "
                         "server."_s.arg(refusal.changes().size()));
    messages.say(stderr, u"mend them in the file and run again, or run again with "
                         "--accept-changes REPORT to copy them as listed and keep the list in the "
                         "file REPORT."_s);
}

// Returns false when the table was there and nothing was to be copied into it.
bool makeTableAndCopy(ServerConnection& server, const Request& request, const Messages& messages)
{
    const bool tableWasThere = ServerSchema::hasRequestTable(server);
    if (tableWasThere && request.file.isEmpty()) {
        messages.say(stderr, u"the server already has the request table; it is left as it is."_s);
        return false;
    }
    if (!tableWasThere)
        ServerSchema::createRequestTable(server);
    if (!request.file.isEmpty()) {
        server.execute(R"sql(LOCK TABLE "T1" IN EXCLUSIVE MODE)sql");
        if (ServerSchema::hasRequests(server)) {
            messages.say(stderr, u"the server's request table already holds requests; nothing was "
                                 "copied."_s);
            return false;
        }
        const CopiedRequests copied = copyRequestsFromFile(
            server, request.file, valueChangesOf(request),
            [&messages](qint64 copied, qint64 total) { messages.showProgress(copied, total); });
        ServerSchema::moveKeySequencePastStoredKeys(server);
        if (!request.report.isEmpty())
            writeChangeReport(request.report, request.file, copied.changes);
        messages.say(stdout, u"copied %1 requests from %2"_s.arg(copied.count).arg(request.file));
        tellChangesAccepted(copied, request, messages);
    }
    if (!tableWasThere)
        ServerSchema::createIndexesAndNotification(server);
    return true;
}

// Returns false when there is no table to bring up to date.
bool upgradeTable(ServerConnection& server, const Messages& messages)
{
    if (!ServerSchema::hasRequestTable(server)) {
        messages.say(stderr, u"the server has no request table to bring up to date; make it with "
                             "--server URL alone."_s);
        return false;
    }
    const QStringList madeAgain = ServerSchema::upgradeIndexesAndNotification(server);
    if (!madeAgain.isEmpty())
        messages.say(stdout, u"made again on the filters' present expressions: %1."_s.arg(
                                 madeAgain.join(u", "_s)));
    return true;
}

// The report, written over the request file, would lose the requests.
bool isTheCopiedFile(const QString& reportPath, const QString& filePath)
{
    const QFileInfo report(reportPath);
    return report.exists() && report.canonicalFilePath() == QFileInfo(filePath).canonicalFilePath();
}

int run(const Request& request, const Messages& messages)
{
    std::unique_ptr<ServerConnection> server;
    try {
        server = std::make_unique<ServerConnection>(request.server);
        server->execute("BEGIN");
        const bool done = request.upgrade ? upgradeTable(*server, messages)
                                          : makeTableAndCopy(*server, request, messages);
        if (!done)
            return EXIT_FAILURE;
    } catch (const ValuesWouldChange& refusal) {
        tellChangesRefused(refusal, messages);
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        messages.say(stderr, QString::fromUtf8(error.what()));
        messages.say(stderr, u"nothing was changed on the server."_s);
        return EXIT_FAILURE;
    }
    try {
        server->execute("COMMIT");
    } catch (const ServerError& error) {
        messages.say(stderr, QString::fromUtf8(error.what()));
        messages.say(stderr, u"the commit's outcome is unknown: look at the server's request table "
                             "before trying again."_s);
        return EXIT_FAILURE;
    }
    messages.say(stdout, request.upgrade ? u"the request table on the server is up to date."_s
                                         : u"the request table is ready on the server."_s);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const Messages messages(QFileInfo(QCoreApplication::arguments().constFirst()).fileName());
    QCommandLineParser parser;
    const QCommandLineOption server(u"server"_s, u"The server's libpq connection URI."_s, u"URL"_s);
    const QCommandLineOption file(u"from"_s, u"A request file to copy."_s, u"FILE"_s);
    const QCommandLineOption report(
        u"accept-changes"_s,
        u"Copy values that would change as they change, and list them in REPORT."_s, u"REPORT"_s);
    const QCommandLineOption upgrade(
        u"upgrade"_s, u"Bring a request table an earlier version made up to date."_s);
    parser.addOptions({server, file, report, upgrade});
    parser.process(application);
    if (!parser.isSet(server) || !parser.positionalArguments().isEmpty() ||
        (parser.isSet(report) && !parser.isSet(file)) ||
        (parser.isSet(upgrade) && parser.isSet(file))) {
        messages.say(stderr, u"usage: %1 --server URL [--from FILE [--accept-changes REPORT]]\n"
                             "       %1 --server URL --upgrade"_s.arg(messages.programName()));
        return 2;
    }
    const Request request{parser.value(server), parser.value(file), parser.value(report),
                          parser.isSet(upgrade)};
    if (isTheCopiedFile(request.report, request.file)) {
        messages.say(stderr,
                     u"the list of changes, %1, would replace the request file %2; name "
                     "another file after --accept-changes."_s.arg(request.report, request.file));
        return 2;
    }
    return run(request, messages);
}
