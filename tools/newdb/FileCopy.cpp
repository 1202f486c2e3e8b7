/*
 * Streams the rows of an SQLite file to the server through one COPY, holding one row and one block
 * of output at a time. Each row is read both as stored and as its columns' types read it; the two
 * together give the value the server will hold, which goes into the block and, if changed, onto
 * the list of changes. The connection takes no other command while the COPY runs, so it is
 * finished or abandoned before control returns to the caller, who can then go on in the
 * transaction or roll it back.
 */
#include "tools/newdb/FileCopy.h"

#include "store/DbError.h"
#include "store/Schema.h"
#include "store/file/ReadOnlyFile.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "store/values/ServerHeldValue.h"
#include "store/values/ValueLiterals.h"
#include "tools/newdb/CopyText.h"
#include "tools/newdb/ServerSchema.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 requestCount(sqlite3* file)
{
    Statement count(file, u"select count(*) from %1"_s.arg(ServerColumns::table()));
    // A count gives one row even for an empty table, so the step's result needs no check.
    count.step();
    ResultRows rows({FieldType::Integer});
    rows.append(count.handle());
    return rows.value(0, 0).integer;
}

// The rows of COPY ... FROM STDIN, sent a block at a time.
class CopyStream
{
public:
    // Leaves the connection in copy mode, which only finish() or abandon() ends.
    explicit CopyStream(ServerConnection& server) : m_server(server)
    {
        const QByteArray sql =
            u"COPY %1 (%2) FROM STDIN"_s.arg(ServerColumns::table(), ServerColumns::selectList())
                .toUtf8();
        const ServerResult started(PQexec(m_server.handle(), sql.constData()));
        // PQexec may return no result at all, as when the connection is lost; the message then
        // comes from the connection.
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw ServerError(started ? m_server.errorOf(started.get()) : m_server.lastError());
    }

    QByteArray& buffer() { return m_buffer; }

    // Called between rows, so a block reaches 262,144 bytes and may run past that by part of the
    // last row.
    void sendWhenFull()
    {
        if (m_buffer.size() >= BlockBytes)
            send();
    }

    // The rows still in the buffer go first. PQputCopyEnd only tells that the end was sent;
    // whether the server took the rows shows in the results that checkEnd reads.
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
        // A message in place of nullptr makes the server fail the COPY. Reading the results to the
        // end frees the connection for the caller's rollback. If finish() had already ended the
        // copy, the call is refused and does no harm.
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
        // Reads on after a failure, since the connection stays busy until PQgetResult returns
        // null; the first failure is the one reported.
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

QString changeLine(const ResultRows& rows, int column, const StoredValue& stored,
                   const ServerHeldValue& held)
{
    // The request is named by the row's first column, so the select list has to begin with its
    // key.
    return u"request %1, %2: %3 → %4"_s.arg(rows.value(0, 0).asString(),
                                            ServerColumns::all()[column].name,
                                            storedValueLiteral(stored), heldValueText(held));
}

// Appends the line of the one row that rows holds, each value as the server will hold it, and
// lists each value that changes on its way.
void appendRow(QByteArray& line, const ResultRows& rows, const QList<StoredValue>& stored,
               QStringList& changes)
{
    for (int column = 0; column < stored.size(); ++column) {
        if (column > 0)
            line.append('\t');
        const ServerHeldValue held =
            serverHeldValue(rows.type(column), stored[column], rows.value(0, column));
        if (held.changed)
            changes.append(changeLine(rows, column, stored[column], held));
        // What is sent is the value as the server will hold it, so the list and the table agree.
        appendCopyValue(line, held);
    }
    line.append('\n');
}

// The stored values first: reading a value as its column's type may convert how SQLite keeps it.
void readRow(const Statement& requests, QList<StoredValue>& stored, ResultRows& rows)
{
    for (int column = 0; column < stored.size(); ++column)
        stored[column] = requests.storedValue(column);
    // Cleared for each request, so the current row is always row 0.
    rows.clear();
    rows.append(requests.handle());
}

CopiedRequests copyReadableRequests(ServerConnection& server, const QString& filePath,
                                    ValueChanges changes, const CopyProgress& progress)
{
    constexpr int RowsPerProgress = 10000;
    const OwnedDatabase file = openReadOnly(filePath);
    // One read transaction, so the count and the rows are of the same moment of the file.
    Statement begin(file.get(), u"begin"_s);
    // A plain begin takes no snapshot yet; the count, as the first read, fixes the moment that the
    // rows are then read from.
    begin.step();
    const qint64 total = requestCount(file.get());
    Statement requests(file.get(), u"select %1 from %2 order by %3"_s.arg(
                                       ServerColumns::selectList(), ServerColumns::table(),
                                       quotedName(Schema::Number)));
    // Stands outside the try: if the COPY does not start, there is none to abandon.
    CopyStream copy(server);
    CopiedRequests copied;
    // Turns true at the first change and stays so, as the list only grows. Blocks sent before then
    // are discarded by abandon().
    const auto refused = [&] {
        return changes == ValueChanges::Refused && !copied.changes.isEmpty();
    };
    try {
        ResultRows rows(ServerColumns::types());
        QList<StoredValue> stored(ServerColumns::all().size());
        while (requests.step()) {
            readRow(requests, stored, rows);
            appendRow(copy.buffer(), rows, stored, copied.changes);
            // Once the copy is refused, the rest is only checked, to list every change.
            if (refused())
                copy.buffer().clear();
            else
                copy.sendWhenFull();
            // With 25,000 requests this tells of 10,000 and 20,000, and the call after the loop of
            // 25,000. That last call comes even for an empty file, as 0 of 0.
            if (++copied.count % RowsPerProgress == 0)
                progress(copied.count, total);
        }
        // Thrown inside the try, so that the open COPY is abandoned on this way out too.
        if (refused())
            throw ValuesWouldChange(copied.changes);
        copy.finish();
    } catch (...) {
        copy.abandon();
        throw;
    }
    progress(copied.count, total);
    return copied;
}

} // namespace

// The count is filled in before the change, so a "%1" within the file's own text is not taken for
// a placeholder.
ValuesWouldChange::ValuesWouldChange(const QStringList& changes)
    : FileCopyError(u"values of the file that would change on their way to the server: %1, the "
                    "first: %2"_s.arg(changes.size())
                        .arg(changes.value(0))),
      m_changes(changes)
{
}

CopiedRequests copyRequestsFromFile(ServerConnection& server, const QString& filePath,
                                    ValueChanges changes, const CopyProgress& progress)
{
    try {
        // A ValuesWouldChange is no DbError and passes through as it is, with its list for the
        // caller to show.
        return copyReadableRequests(server, filePath, changes, progress);
    } catch (const DbError& error) {
        throw FileCopyError(u"%1: %2"_s.arg(filePath, QString::fromUtf8(error.what())));
    }
}

qint64 makeLogFromFile(ServerConnection& server, const QString& filePath,
                       const CopyProgress& progress)
{
    // Stands before the try, as a failed BEGIN leaves nothing to roll back.
    server.execute("BEGIN");
    try {
        ServerSchema::createRequestTable(server);
        const CopiedRequests copied =
            copyRequestsFromFile(server, filePath, ValueChanges::Refused, progress);
        // The copied rows bring their own keys, which does not advance the sequence; without this
        // step a later insert could draw a key already taken.
        ServerSchema::moveKeySequencePastStoredKeys(server);
        // Comes after the copy, so the indexes are built once over all the rows instead of being
        // updated for each.
        ServerSchema::createIndexesAndNotification(server);
        server.execute("COMMIT");
        return copied.count;
    } catch (...) {
        // Also reached when the COMMIT fails. The rollback comes before the rethrow, so the caller
        // gets the first error and a connection outside the transaction.
        server.rollBackQuietly();
        throw;
    }
}
