/*
 * Finds or builds the server database that matches a request file of a given size. A database with
 * the expected row count is reused as it stands; otherwise it is dropped, created again and filled
 * from the file, and the caller gets its URI either way.
 */
#include "bench/server/ServerLogs.h"

#include "store/server/ServerConnection.h"
#include "tools/newdb/FileCopy.h"
#include "tools/newdb/ServerSchema.h"

#include <QTextStream>
#include <QUrl>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A ServerError counts as "no", so a database that cannot be queried is built anew.
bool holdsRequests(const QString& uri, int rows)
{
    try {
        ServerConnection log(uri);
        if (!ServerSchema::hasRequestTable(log))
            return false;
        const ServerResult count = log.execute(R"(SELECT count(*) FROM "T1")");
        return QByteArrayView(PQgetvalue(count.get(), 0, 0)).toLongLong() == rows;
    } catch (const ServerError&) {
        return false;
    }
}

void copyInto(const QString& uri, const QString& file)
{
    ServerConnection log(uri);
    makeLogFromFile(log, file);
    // Refreshes the planner's statistics after the bulk load, so that timings do not depend on
    // when autovacuum runs.
    log.execute(R"(VACUUM ANALYZE "T1")");
}

} // namespace

QString serverLogFor(const QString& maintenance, const QString& directory, int rows)
{
    const QString name = u"tarvelo_bench_%1"_s.arg(rows);
    QUrl uri(maintenance);
    uri.setPath(u'/' + name);
    if (holdsRequests(uri.toString(), rows))
        return uri.toString();
    QTextStream(stdout) << "copying " << rows << " requests to the server's " << name << Qt::endl;
    // PostgreSQL cannot drop the database a session is connected to, hence the maintenance
    // connection.
    ServerConnection server(maintenance);
    server.execute(u"DROP DATABASE IF EXISTS %1"_s.arg(name).toUtf8());
    server.execute(u"CREATE DATABASE %1"_s.arg(name).toUtf8());
    copyInto(uri.toString(), directory + u"/db"_s);
    return uri.toString();
}
