#include "tools/newdb/FileCopy.h"

#include "store/DbError.h"
#include "store/Schema.h"
#include "store/file/ReadOnlyFile.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "tools/newdb/CopyText.h"
#include "tools/newdb/ServerSchema.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 requestCount(sqlite3* file)
{
    Statement count(file, u"select count(*) from %1"_s.arg(ServerColumns::table()));
    count.step();
    ResultRows rows({FieldType::Integer});
    rows.append(count.handle());
    return rows.value(0, 0).integer;
}

// The rows of COPY ... FROM STDIN, sent a block at a time.
class CopyStream
{
public:
    explicit CopyStream(ServerConnection& server) : m_server(server)
    {
        const QByteArray sql =
            u"COPY %1 (%2) FROM STDIN"_s.arg(ServerColumns::table(), ServerColumns::selectList())
                .toUtf8();
        const ServerResult started(PQexec(m_server.handle(), sql.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw ServerError(started ? m_server.errorOf(started.get()) : m_server.lastError());
    }

    QByteArray& buffer() { return m_buffer; }

    void sendWhenFull()
    {
        if (m_buffer.size() >= BlockBytes)
            send();
    }

    void finish()
    {
        send();
        if (PQputCopyEnd(m_server.handle(), nullptr) != 1)
            throw ServerError(m_server.lastError());
        checkEnd();
    }

    // Ends the copy without keeping a row of it; the transaction is failed from then on.
    void abandon()
    {
        PQputCopyEnd(m_server.handle(), "the copy was stopped");
        while (ServerResult(PQgetResult(m_server.handle())))
            ;
    }

private:
    static constexpr qsizetype BlockBytes = 256 * 1024;

    void send()
    {
        if (!m_buffer.isEmpty() &&
            PQputCopyData(m_server.handle(), m_buffer.constData(), int(m_buffer.size())) != 1)
            throw ServerError(m_server.lastError());
        m_buffer.clear();
    }

    void checkEnd()
    {
        QString failure;
        while (ServerResult result{PQgetResult(m_server.handle())}) {
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && failure.isEmpty())
                failure = m_server.errorOf(result.get());
        }
        if (!failure.isEmpty())
            throw ServerError(failure);
    }

    ServerConnection& m_server;
    QByteArray m_buffer;
};

void appendRow(QByteArray& line, const ResultRows& rows, int row)
{
    for (int column = 0; column < ServerColumns::all().size(); ++column) {
        if (column > 0)
            line.append('\t');
        if (!appendCopyValue(line, rows.value(row, column)))
            throw FileCopyError(
                u"request %1: the server cannot hold the value of %2 as it is (a text that is "
                "not UTF-8 or holds a NUL character, or a date before the year 1 or after "
                "9999); mend it in the file first"_s.arg(rows.value(row, 0).asString(),
                                                         ServerColumns::all()[column].name));
    }
    line.append('\n');
}

qint64 copyReadableRequests(ServerConnection& server, const QString& filePath,
                            const CopyProgress& progress)
{
    constexpr int RowsPerProgress = 10000;
    const OwnedDatabase file = openReadOnly(filePath);
    // One read transaction, so the count and the rows are of the same moment of the file.
    Statement begin(file.get(), u"begin"_s);
    begin.step();
    const qint64 total = requestCount(file.get());
    Statement requests(file.get(), u"select %1 from %2 order by %3"_s.arg(
                                       ServerColumns::selectList(), ServerColumns::table(),
                                       quotedName(Schema::Number)));
    CopyStream copy(server);
    qint64 copied = 0;
    try {
        ResultRows rows(ServerColumns::types());
        while (requests.step()) {
            rows.clear();
            rows.append(requests.handle());
            appendRow(copy.buffer(), rows, 0);
            copy.sendWhenFull();
            if (++copied % RowsPerProgress == 0)
                progress(copied, total);
        }
        copy.finish();
    } catch (...) {
        copy.abandon();
        throw;
    }
    progress(copied, total);
    return copied;
}

} // namespace

qint64 copyRequestsFromFile(ServerConnection& server, const QString& filePath,
                            const CopyProgress& progress)
{
    try {
        return copyReadableRequests(server, filePath, progress);
    } catch (const DbError& error) {
        throw FileCopyError(u"%1: %2"_s.arg(filePath, QString::fromUtf8(error.what())));
    }
}

qint64 makeLogFromFile(ServerConnection& server, const QString& filePath,
                       const CopyProgress& progress)
{
    server.execute("BEGIN");
    try {
        ServerSchema::createRequestTable(server);
        const qint64 copied = copyRequestsFromFile(server, filePath, progress);
        ServerSchema::moveKeySequencePastStoredKeys(server);
        ServerSchema::createIndexesAndNotification(server);
        server.execute("COMMIT");
        return copied;
    } catch (...) {
        server.rollBackQuietly();
        throw;
    }
}
