/*
 * Changes the rows of table T1 in a server's log by direct SQL. One class runs single statements
 * on the caller's thread; the other opens a connection inside a thread of its own and sends paced
 * updates until its destructor stops it. That thread and its owner share only the stop flag and
 * the count of updates, both atomic.
 */
#include "bench/server/OutsideDesk.h"

#include <QElapsedTimer>
#include <QThread>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int firstNumber(const ServerResult& result, int column = 0)
{
    return QByteArrayView(PQgetvalue(result.get(), 0, column)).toInt();
}

} // namespace

OutsideDesk::OutsideDesk(const QString& log) : m_connection(log) {}

void OutsideDesk::insertRequests(int count, const QString& marker)
{
    // Marker Zz with count 3 gives Zz1 to Zz3 and the search keys zz1 to zz3. The remainders limit
    // the new rows to 50 texts in Who and 20 in Gde.
    m_connection.execute(R"sql(INSERT INTO "T1" ("Art", "ArtInd", "Name", "NameInd", "Who",
                                "WhoInd", "Gde", "GdeInd", "Valuta", "Flag1")
                               SELECT $1 || n, lower($1) || n, 'Деталь ' || n, 'деталь ' || n,
                                      'Клиент ' || n % 50, 'клиент ' || n % 50,
                                      'Склад ' || n % 20, 'склад ' || n % 20, 'руб', 1
                               FROM generate_series(1, $2::int) AS n)sql",
                         {marker.toUtf8(), QByteArray::number(count)});
}

void OutsideDesk::deleteRequests(const QString& marker)
{
    // A % or _ in the marker would act as a wildcard and delete other rows.
    m_connection.execute(R"sql(DELETE FROM "T1" WHERE "ArtInd" LIKE lower($1) || '%')sql",
                         {marker.toUtf8()});
}

qint64 OutsideDesk::addRequest(const QString& marker)
{
    const ServerResult key = m_connection.execute(
        R"sql(INSERT INTO "T1" ("Art", "ArtInd", "Flag1") VALUES ($1, lower($1), 1)
              RETURNING "Number")sql",
        {marker.toUtf8()});
    return QByteArrayView(PQgetvalue(key.get(), 0, 0)).toLongLong();
}

void OutsideDesk::changeCustomer(qint64 key, const QString& customer)
{
    m_connection.execute(R"sql(UPDATE "T1" SET "Who" = $1, "WhoInd" = lower($1)
                               WHERE "Number" = $2)sql",
                         {customer.toUtf8(), QByteArray::number(key)});
}

QList<int> OutsideDesk::distinctChoiceCounts()
{
    // Aggregates without GROUP BY give one row even for an empty table, so row 0 can be read.
    // NULLs are not counted.
    const ServerResult counts = m_connection.execute(
        R"sql(SELECT count(DISTINCT "Who"), count(DISTINCT "Gde"), count(DISTINCT "Valuta")
              FROM "T1")sql");
    return {firstNumber(counts, 0), firstNumber(counts, 1), firstNumber(counts, 2)};
}

UpdateStream::UpdateStream(const QString& log, int perSecond)
{
    m_thread.reset(QThread::create([this, log, perSecond] {
        ServerConnection desk(log);
        const ServerResult keys =
            desk.execute(R"sql(SELECT "Number" FROM "T1" ORDER BY "Number" LIMIT 1000)sql");
        const int keyCount = PQntuples(keys.get());
        QElapsedTimer since;
        since.start();
        // An empty table ends the thread here, before the remainder by keyCount below.
        while (!m_stop && keyCount > 0) {
            const int sent = m_sent;
            desk.execute(R"sql(UPDATE "T1" SET "Srok" = 'срок ' || $1 WHERE "Number" = $2)sql",
                         {QByteArray::number(sent), PQgetvalue(keys.get(), sent % keyCount, 0)});
            // Counted after the statement, so sent() leaves out an update still running.
            ++m_sent;
            // Each update at its time, however long the one before took.
            const qint64 next = qint64(m_sent) * 1000 / perSecond;
            // At 50 a second the third update sets next to 60 ms: at 45 ms elapsed it sleeps 15,
            // at 80 it goes on at once to catch up.
            QThread::msleep(quint64(std::max<qint64>(0, next - since.elapsed())));
        }
    }));
    m_thread->start();
}

UpdateStream::~UpdateStream()
{
    // The thread uses this object's members, so it must end before they are destroyed.
    m_stop = true;
    m_thread->wait();
}
