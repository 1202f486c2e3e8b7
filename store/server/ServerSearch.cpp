#include "store/server/ServerSearch.h"

#include "store/FilterPatterns.h"
#include "store/MemoryUse.h"
#include "store/Schema.h"
#include "store/search/SearchIndex.h"
#include "store/server/ChangedRequests.h"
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
constexpr int ColumnCount = 1 + SearchIndex::ColumnCount;

QByteArray copySql()
{
    return u"COPY (SELECT %1 FROM %2) TO STDOUT (FORMAT binary)"_s
        .arg(ServerSearch::searchedColumns(), ServerColumns::table())
        .toUtf8();
}

IndexedRow copiedRow(const CopiedRows& rows)
{
    IndexedRow values;
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = serverLikeValue(rows.field(1 + int(index)));
    return values;
}

// The whole table's searched columns, as of one moment, each row put into the index as it comes:
// the whole table's rows at once would cost more memory than the index. They come in the order
// the table holds them, which the server reads about three times as fast as in key order, and
// the index sorts them.
std::shared_ptr<SearchIndex> readIndex(const QString& connectionText,
                                       const std::atomic_bool& cancelled)
{
    ServerConnection server(connectionText, ServerConnection::SessionUse::Background, &cancelled);
    CopiedRows rows(server, copySql(), ColumnCount);
    auto index = std::make_shared<SearchIndex>();
    while (rows.next()) {
        if (cancelled)
            return nullptr;
        index->appendRow(serverKey(rows.field(0)), copiedRow(rows));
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

QString ServerSearch::searchedColumns()
{
    QStringList texts;
    for (const QString& column : {Schema::Number, Schema::PartNumberKey, Schema::NameKey,
                                  Schema::CustomerKey, Schema::SupplierKey, Schema::Status})
        texts.append(quotedName(column) + u"::text"_s);
    return texts.join(u", "_s);
}

void ServerSearch::read()
{
    if (m_index || m_reading.isRunning())
        return;
    startReading();
}

// What changed before now is in what the new reading reads.
void ServerSearch::readAgain()
{
    m_renewing = true;
    startReading();
}

void ServerSearch::startReading()
{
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
    m_renewing = false;
    m_reading.cancel();
}

void ServerSearch::indexRead(std::shared_ptr<SearchIndex> index)
{
    // The reading's results are gone from the worker's heap.
    releaseFreedMemory();
    const bool renewing = std::exchange(m_renewing, false);
    m_index = std::move(index);
    followChangedWhileRead();
    if (m_index)
        Q_EMIT ready();
    else
        Q_EMIT notRead();
    if (renewing)
        Q_EMIT renewed();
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

// In one statement, or by reading the index again when they are many.
void ServerSearch::followChangedWhileRead()
{
    const QList<qint64> changed = std::exchange(m_changedWhileReading, {});
    if (!m_index || changed.isEmpty())
        return;
    if (changed.size() > ReadAgainPast) {
        readAgain();
        return;
    }
    try {
        // Reading them may connect again, which drops the index.
        const ChangedRequests read(m_connection(), changed);
        if (m_index)
            putInIndex(read);
    } catch (...) {
        m_index.reset();
    }
}

void ServerSearch::requestChanged(qint64 key)
{
    if (!m_index) {
        if (m_reading.isRunning())
            m_changedWhileReading.append(key);
        return;
    }
    try {
        follow(ChangedRequests(m_connection(), {key}));
    } catch (...) {
        // What the index holds of the request is no longer known.
        m_index.reset();
    }
}

bool ServerSearch::follow(const ChangedRequests& changed)
{
    if (m_index && changed.keys().size() > ReadAgainPast) {
        readAgain();
        return false;
    }
    if (m_reading.isRunning())
        m_changedWhileReading.append(changed.keys());
    if (!m_index)
        return true;
    try {
        putInIndex(changed);
    } catch (...) {
        m_index.reset();
    }
    return true;
}

void ServerSearch::putInIndex(const ChangedRequests& changed)
{
    for (int row = 0; row < changed.count(); ++row)
        m_index->putRow(changed.keyAt(row), changed.searchedValuesAt(row));
    for (const qint64 key : changed.deleted())
        m_index->removeRow(key);
}
