#include "store/server/ServerSearch.h"
#include "store/FilterPatterns.h"

#include "store/MemoryUse.h"
#include "store/Schema.h"
#include "store/search/SearchIndex.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerValues.h"

#include <QThread>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowsPerFetch = 50000;
// SQLite's own limit on a LIKE pattern, past which the index cannot say what the file would.
constexpr qsizetype LongestPattern = 50000;

// The key, then the searched values in the index's order.
constexpr int KeyColumn = 0;
constexpr int FirstSearchedColumn = 1;
constexpr int ColumnCount = FirstSearchedColumn + SearchIndex::ColumnCount;

QString searchedColumns()
{
    QStringList quoted;
    for (const QString& column : {Schema::Number, Schema::PartNumberKey, Schema::NameKey,
                                  Schema::CustomerKey, Schema::SupplierKey, Schema::Status})
        quoted.append(quotedName(column));
    return quoted.join(u", "_s);
}

QByteArray rowSql()
{
    return u"SELECT %1 FROM %2 WHERE %3 = $1"_s
        .arg(searchedColumns(), ServerColumns::table(), quotedName(Schema::Number))
        .toUtf8();
}

// A result of other columns than asked for cannot be read as the searched ones.
void checkColumns(const pg_result* rows)
{
    if (PQnfields(rows) != ColumnCount)
        throw ServerError(u"the search keys came in %1 columns"_s.arg(PQnfields(rows)));
}

qint64 keyAt(const pg_result* rows, int row)
{
    bool isNumber = false;
    const qint64 key =
        QByteArrayView(PQgetvalue(rows, row, KeyColumn), PQgetlength(rows, row, KeyColumn))
            .toLongLong(&isNumber);
    if (!isNumber)
        throw ServerError(u"a request's key came as no number"_s);
    return key;
}

IndexedRow indexedRow(const pg_result* rows, int row)
{
    IndexedRow values;
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = serverLikeValue(rows, row, FirstSearchedColumn + int(index));
    return values;
}

// The whole table's searched columns, as of one moment, a fetch at a time, each row put into the
// index as it comes: the whole table's result at once would cost more memory than the index.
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
        if (cancelled)
            return nullptr;
        const ServerResult rows = server.execute(fetch);
        checkColumns(rows.get());
        const int count = PQntuples(rows.get());
        if (count == 0)
            break;
        for (int row = 0; row < count; ++row)
            index->appendRow(keyAt(rows.get(), row), indexedRow(rows.get(), row));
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
    // The reading's results are gone from the worker's heap.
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
    const ServerResult rows = m_connection().execute(rowSql(), {QByteArray::number(key)});
    checkColumns(rows.get());
    if (PQntuples(rows.get()) == 0)
        m_index->removeRow(key);
    else
        m_index->putRow(keyAt(rows.get(), 0), indexedRow(rows.get(), 0));
}
