/*
 * Keeps an index in memory beside the connection and decides for each list whether it may answer.
 * listedKeys answers or returns nothing; once the statement has run instead, statementListed may
 * start a reading, whose result arrives in indexRead. rowChanged and rolledBack only collect
 * rowids, and followOwnChanges reads those rows again before the next answer. A changed Source
 * drops the index and starts the quiet timer, which leads through readIfQuiet to a new reading.
 */
#include "store/file/index/ListSearch.h"

#include "store/DbError.h"
#include "store/FilterPatterns.h"
#include "store/MemoryUse.h"
#include "store/Schema.h"
#include "store/file/ListStatement.h"
#include "store/file/Statement.h"
#include "store/file/index/FileIndexRows.h"
#include "store/file/index/IndexReading.h"
#include "store/file/index/LikeProbe.h"
#include "store/search/SearchIndex.h"

#include <sqlite3.h>

ListSearch::ListSearch(Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    m_connection.setChangeListener(this);
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(DefaultQuietMs);
    connect(&m_quietTimer, &QTimer::timeout, this, &ListSearch::readIfQuiet);
}

ListSearch::~ListSearch()
{
    // Unregistered here, so that the connection keeps no pointer to a listener that is gone.
    m_connection.setChangeListener(nullptr);
    m_reading.cancel();
}

std::optional<ListedKeys> ListSearch::listedKeys(const RequestFilter& filter)
{
    if (!m_index)
        return std::nullopt;
    const SearchIndex::Patterns patterns = filterPatterns(filter);
    // A pattern over SQLite's limit fails the statement, when and as SQLite decides; a LIKE that
    // decides otherwise than the index (PRAGMA case_sensitive_like, an extension's) lists alone.
    if (!patternsFit(patterns) || !likeDecidesAsIndexed(m_connection.handle()))
        return std::nullopt;
    const Source source = currentSource();
    // The Source differs after a reopening as well as after another connection's commit. It does
    // not tell which rows were touched, so the index goes as a whole.
    if (!(source == m_indexSource)) {
        m_index.reset();
        waitForQuiet(source);
        return std::nullopt;
    }
    if (!followOwnChanges())
        return std::nullopt;
    ++m_answeredLists;
    return ListedKeys(m_index->rowIds(), m_index->positionsMatching(patterns));
}

void ListSearch::statementListed(qint64 tableRows)
{
    if (m_index || m_reading.isRunning() || isWaitingForQuiet() || tableRows < m_minimumRows)
        return;
    Source source;
    try {
        source = currentSource();
    } catch (const DbError&) {
        return;
    }
    readIfUseful(source);
}

void ListSearch::waitForQuiet(Source seen)
{
    m_lastSeenSource = seen;
    m_quietTimer.start();
}

// Looks at the file without waiting for a program that holds it: held, it is not quiet either.
void ListSearch::readIfQuiet()
{
    if (!m_connection.isOpen())
        return;
    Source source;
    try {
        const NoBusyWait noWait(m_connection.handle());
        source = currentSource();
    } catch (const DbError&) {
        // m_lastSeenSource stays as it was, so the next look still compares with the last state
        // that could be read.
        m_quietTimer.start();
        return;
    }
    if (source == m_lastSeenSource) {
        readIfUseful(source);
        return;
    }
    waitForQuiet(source);
    Q_EMIT fileStillChanging();
}

void ListSearch::readIfUseful(Source source)
{
    if (m_unsuitableSource && *m_unsuitableSource == source)
        return;
    if (!likeDecidesAsIndexed(m_connection.handle()))
        return;
    // A file no longer under its name cannot be read again by the name: the statement lists it.
    const std::optional<FileIdentity> file = openFileIdentity(m_connection.handle());
    if (file)
        startReading(source, *file);
}

qsizetype ListSearch::indexedTexts() const
{
    return m_index ? m_index->textCount() : 0;
}

ListSearch::Source ListSearch::currentSource() const
{
    Statement version(m_connection.handle(), QStringLiteral("pragma data_version"));
    version.step();
    return {m_connection.openings(), sqlite3_column_int64(version.handle(), 0)};
}

bool ListSearch::patternsFit(const SearchIndex::Patterns& patterns) const
{
    // A new limit of -1 changes nothing and returns the present one.
    const int limit = sqlite3_limit(m_connection.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    return std::all_of(patterns.cbegin(), patterns.cend(),
                       [limit](const QByteArray& pattern) { return pattern.size() <= limit; });
}

// Reads again every row the program changed since the index last looked. Once no write is
// open, every change is committed or was rolled back and has been noted as such.
bool ListSearch::followOwnChanges()
{
    sqlite3* database = m_connection.handle();
    if (sqlite3_txn_state(database, nullptr) != SQLITE_TXN_WRITE)
        m_rowsInTransaction.clear();
    try {
        while (!m_changedRows.isEmpty()) {
            const qint64 rowid = *m_changedRows.cbegin();
            // The row leaves the set only after it was read: when reread throws DbError, it is
            // still there for the next list.
            FileIndexRows::reread(database, *m_index, rowid);
            m_changedRows.remove(rowid);
        }
    } catch (const ShapeError&) {
        m_index.reset();
        return false;
    } catch (const SearchLimitError&) {
        m_index.reset();
        return false;
    }
    return true;
}

void ListSearch::startReading(Source source, FileIdentity file)
{
    const QByteArray fileName(sqlite3_db_filename(m_connection.handle(), "main"));
    // The worker's own connection does not see writes that are not yet committed, so rows of the
    // open transaction count as missed from the start.
    m_changedWhileReading = m_rowsInTransaction;
    m_reading.start(
        [fileName, file, limits = m_limits](const std::atomic_bool& cancelled) {
            return readIndex(fileName, file, limits, cancelled);
        },
        [this, source](const IndexReading& read) {
            indexRead(read.index, read.outcome == IndexReading::Outcome::Unsuitable, source);
        });
}

void ListSearch::indexRead(std::shared_ptr<SearchIndex> index, bool unsuitable, Source source)
{
    if (unsuitable)
        m_unsuitableSource = source;
    // A reading begun under an earlier opening is discarded even when it succeeded.
    if (!index || source.opening != m_connection.openings()) {
        Q_EMIT notRead();
        return;
    }
    m_index = std::move(index);
    // This is the Source taken before the reading began, not a fresh one: if another program
    // committed in between, the next list sees a difference and drops the index.
    m_indexSource = source;
    // Replaces the set instead of adding to it: changes committed before the reading began are
    // already in the new index.
    m_changedRows = std::move(m_changedWhileReading);
    releaseFreedMemory();
    Q_EMIT ready();
}

void ListSearch::rowChanged(const char* table, qint64 rowid)
{
    if (qstricmp(table, Schema::RequestTable.toUtf8().constData()) != 0)
        return;
    m_changedRows.insert(rowid);
    m_rowsInTransaction.insert(rowid);
    if (m_reading.isRunning())
        m_changedWhileReading.insert(rowid);
}

void ListSearch::rolledBack()
{
    // Rows may have been read again inside the transaction, so the index can hold values that are
    // now undone. Row 7, updated and then listed, has left m_changedRows; a rollback puts it back
    // here.
    m_changedRows.unite(m_rowsInTransaction);
    if (m_reading.isRunning())
        m_changedWhileReading.unite(m_rowsInTransaction);
    m_rowsInTransaction.clear();
}
