#include "store/server/ServerSearch.h"

#include "store/FilterPatterns.h"
#include "store/MemoryUse.h"
#include "store/Schema.h"
#include "store/search/SearchIndex.h"
#include "store/server/CopiedRows.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerValues.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// SQLite's own limit on a LIKE pattern, past which the index cannot say what the file would.
constexpr qsizetype LongestPattern = 50000;

// The key, then the searched values in the index's order.
constexpr int KeyColumn = 0;
constexpr int FirstSearchedColumn = 1;
constexpr int ColumnCount = FirstSearchedColumn + SearchIndex::ColumnCount;

// The key and the searched values of a request as texts, the numbers too; nothing for NULL.
using SearchedTexts = std::array<std::optional<QByteArrayView>, ColumnCount>;

QString searchedColumns()
{
    QStringList texts;
    for (const QString& column : {Schema::Number, Schema::PartNumberKey, Schema::NameKey,
                                  Schema::CustomerKey, Schema::SupplierKey, Schema::Status})
        texts.append(quotedName(column) + u"::text"_s);
    return texts.join(u", "_s);
}

QByteArray copySql()
{
    return u"COPY (SELECT %1 FROM %2) TO STDOUT (FORMAT binary)"_s
        .arg(searchedColumns(), ServerColumns::table())
        .toUtf8();
}

QByteArray rowSql()
{
    return u"SELECT %1 FROM %2 WHERE %3 = $1"_s
        .arg(searchedColumns(), ServerColumns::table(), quotedName(Schema::Number))
        .toUtf8();
}

SearchedTexts copiedRow(const CopiedRows& rows)
{
    SearchedTexts texts;
    for (int column = 0; column < ColumnCount; ++column)
        texts[size_t(column)] = rows.field(column);
    return texts;
}

// The first row of a result of the searched columns.
SearchedTexts firstRow(const pg_result* rows)
{
    if (PQnfields(rows) != ColumnCount)
        throw ServerError(u"the search keys came in %1 columns"_s.arg(PQnfields(rows)));
    SearchedTexts texts;
    for (int column = 0; column < ColumnCount; ++column) {
        if (!PQgetisnull(rows, 0, column))
            texts[size_t(column)] =
                QByteArrayView(PQgetvalue(rows, 0, column), PQgetlength(rows, 0, column));
    }
    return texts;
}

qint64 keyOf(const SearchedTexts& texts)
{
    bool isNumber = false;
    const std::optional<QByteArrayView> key = texts[KeyColumn];
    const qint64 number = key ? key->toLongLong(&isNumber) : 0;
    if (!isNumber)
        throw ServerError(u"a request's key came as no number"_s);
    return number;
}

IndexedRow indexedRow(const SearchedTexts& texts)
{
    IndexedRow values;
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = serverLikeValue(texts[FirstSearchedColumn + index]);
    return values;
}

// The whole table's searched columns, as of one moment, each row put into the index as it comes:
// the whole table's rows at once would cost more memory than the index. They come in the order
// the table holds them, which the server reads about three times as fast as in key order, and
// the index sorts them.
std::shared_ptr<SearchIndex> readIndex(const QString& connectionText,
                                       const std::atomic_bool& cancelled)
{
    ServerConnection server(connectionText);
    CopiedRows rows(server, copySql(), ColumnCount);
    auto index = std::make_shared<SearchIndex>();
    while (rows.next()) {
        if (cancelled)
            return nullptr;
        const SearchedTexts texts = copiedRow(rows);
        index->appendRow(keyOf(texts), indexedRow(texts));
    }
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

void ServerSearch::read()
{
    if (m_index || m_reading.isRunning())
        return;
    m_changedWhileReading.clear();
    m_reading.start(
        [text = m_connectionText](const std::atomic_bool& cancelled) {
            try {
                return readIndex(text, cancelled);
            } catch (...) {
                // A table the index cannot hold, or a server gone: the statements list alone.
                return std::shared_ptr<SearchIndex>();
            }
        },
        [this](std::shared_ptr<SearchIndex> index) { indexRead(std::move(index)); });
}

void ServerSearch::drop()
{
    m_index.reset();
    m_reading.cancel();
}

void ServerSearch::indexRead(std::shared_ptr<SearchIndex> index)
{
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
    if (m_reading.isRunning()) {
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
    if (PQntuples(rows.get()) == 0) {
        m_index->removeRow(key);
        return;
    }
    const SearchedTexts texts = firstRow(rows.get());
    m_index->putRow(keyOf(texts), indexedRow(texts));
}
