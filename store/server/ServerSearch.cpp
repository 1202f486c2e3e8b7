#include "store/server/ServerSearch.h"
#include "store/FilterPatterns.h"

#include "store/MemoryUse.h"
#include "store/Schema.h"
#include "store/file/SameFileReading.h"
#include "store/search/SearchIndex.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"

#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowsPerFetch = 50000;
// SQLite's own limit on a LIKE pattern, past which the index cannot say what the file would.
constexpr qsizetype LongestPattern = 50000;

QString searchedColumns()
{
    QStringList quoted;
    for (const QString& column : {Schema::Number, Schema::PartNumberKey, Schema::NameKey,
                                  Schema::CustomerKey, Schema::SupplierKey, Schema::Status})
        quoted.append(quotedName(column));
    return quoted.join(u", "_s);
}

// The searched columns in an SQLite table of their own, from which the index reads them as it
// reads the file's.
OwnedDatabase searchTable()
{
    sqlite3* opened = nullptr;
    sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OwnedDatabase table(opened);
    const QByteArray create =
        u"CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, %3 TEXT, %4 TEXT, %5 TEXT, %6 TEXT, %7 INTEGER)"_s
            .arg(Schema::RequestTable, Schema::Number, Schema::PartNumberKey, Schema::NameKey,
                 Schema::CustomerKey, Schema::SupplierKey, Schema::Status)
            .toUtf8();
    if (!opened || sqlite3_exec(opened, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(u"no memory for the search table"_s);
    return table;
}

// Copies the server's rows of searched columns into the table.
void insertRows(sqlite3* table, const pg_result* rows)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(table, "INSERT INTO T1 VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert,
                       nullptr);
    for (int row = 0; row < PQntuples(rows); ++row) {
        for (int column = 0; column < 6; ++column) {
            const int parameter = column + 1;
            if (PQgetisnull(rows, row, column)) {
                sqlite3_bind_null(insert, parameter);
                continue;
            }
            const char* value = PQgetvalue(rows, row, column);
            if (column == 0 || column == 5)
                sqlite3_bind_int64(insert, parameter, QByteArrayView(value).toLongLong());
            else
                sqlite3_bind_text(insert, parameter, value, PQgetlength(rows, row, column),
                                  SQLITE_STATIC);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

// The whole table's searched columns, as of one moment, a fetch at a time, each in a table of
// its own: one table of a million requests would cost more memory than the index.
std::shared_ptr<SearchIndex> readIndex(const QString& connectionText,
                                       const std::atomic_bool& cancelled)
{
    ServerConnection server(connectionText);
    server.execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    server.execute(u"DECLARE requests NO SCROLL CURSOR FOR SELECT %1 FROM %2 ORDER BY %3"_s
                       .arg(searchedColumns(), ServerColumns::table(), quotedName(Schema::Number))
                       .toUtf8());
    auto index = std::make_shared<SearchIndex>();
    const QByteArray fetch = "FETCH " + QByteArray::number(RowsPerFetch) + " FROM requests";
    for (;;) {
        const ServerResult rows = server.execute(fetch);
        if (PQntuples(rows.get()) == 0)
            break;
        const OwnedDatabase table = searchTable();
        sqlite3_exec(table.get(), "BEGIN", nullptr, nullptr, nullptr);
        insertRows(table.get(), rows.get());
        sqlite3_exec(table.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (!index->append(table.get(), cancelled))
            return nullptr;
    }
    server.execute("COMMIT");
    index->finishReading();
    return index;
}

} // namespace

ServerSearch::ServerSearch(QString connectionText, std::function<ServerConnection&()> connection,
                           QObject* parent)
    : QObject(parent), m_connectionText(std::move(connectionText)),
      m_connection(std::move(connection))
{
}

ServerSearch::~ServerSearch()
{
    drop();
}

void ServerSearch::read()
{
    if (m_index || m_reader)
        return;
    m_changedWhileReading.clear();
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_cancelled = cancelled;
    m_reader = QThread::create([this, text = m_connectionText, cancelled] {
        std::shared_ptr<SearchIndex> index;
        try {
            index = readIndex(text, *cancelled);
        } catch (...) {
            // A table the index cannot hold, or a server gone: the statements list alone.
        }
        QMetaObject::invokeMethod(
            this,
            [this, index, cancelled] {
                if (!*cancelled)
                    indexRead(index);
            },
            Qt::QueuedConnection);
    });
    m_reader->start();
}

void ServerSearch::drop()
{
    m_index.reset();
    if (!m_reader)
        return;
    *m_cancelled = true;
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
}

void ServerSearch::indexRead(std::shared_ptr<SearchIndex> index)
{
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    // The reading's own table and results are gone from the worker's heap.
    releaseFreedMemory();
    m_index = std::move(index);
    for (const qint64 key : std::exchange(m_changedWhileReading, {}))
        requestChanged(key);
    if (m_index)
        Q_EMIT ready();
    else
        Q_EMIT notRead();
}

std::optional<ListedKeys> ServerSearch::listedKeys(const RequestFilter& filter) const
{
    if (!m_index)
        return std::nullopt;
    const SearchIndex::Patterns patterns = filterPatterns(filter);
    for (const QByteArray& pattern : patterns) {
        if (pattern.size() > LongestPattern)
            return std::nullopt;
    }
    return ListedKeys(m_index->rowIds(), m_index->positionsMatching(patterns));
}

void ServerSearch::requestChanged(qint64 key)
{
    if (m_reader) {
        m_changedWhileReading.append(key);
        return;
    }
    if (!m_index)
        return;
    try {
        rereadChanged(key);
    } catch (...) {
        // What the index holds of the request is no longer known.
        m_index.reset();
    }
}

void ServerSearch::rereadChanged(qint64 key)
{
    const ServerResult row = m_connection().execute(
        u"SELECT %1 FROM %2 WHERE %3 = $1"_s
            .arg(searchedColumns(), ServerColumns::table(), quotedName(Schema::Number))
            .toUtf8(),
        {QByteArray::number(key)});
    const OwnedDatabase table = searchTable();
    insertRows(table.get(), row.get());
    m_index->reread(table.get(), key);
}
