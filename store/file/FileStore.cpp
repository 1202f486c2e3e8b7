/*
 * Answers the program's reads over one connection, inside one shared transaction that is made
 * active before a read and asked to end after it if it only read. The list comes from the search
 * index when that has an answer and from a scan of the table otherwise; the scan's length is then
 * reported to the index. Once the index is ready the choice lists are read in the background, and
 * later requests for them are answered from memory. The sorter gets the table's state and column
 * ranks through the private SortSource side.
 */
#include "store/file/FileStore.h"

#include "store/DbError.h"
#include "store/ListedRequest.h"
#include "store/Schema.h"
#include "store/file/FileColumnRanks.h"
#include "store/file/FileState.h"
#include "store/file/FileWrites.h"
#include "store/file/KeyedRows.h"
#include "store/file/ListStatement.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/file/StoredRow.h"
#include "store/file/index/SearchableTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString choiceStatement(ChoiceList list)
{
    switch (list) {
    case ChoiceList::Customers:
        return u"SELECT DISTINCT Who FROM T1 order by Who;"_s;
    case ChoiceList::Suppliers:
        return u"SELECT DISTINCT Gde FROM T1 order by Gde;"_s;
    case ChoiceList::Currencies:
        // Leaves the switch for the return below, which so gives the function a value on every
        // path.
        break;
    }
    return u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s;
}

// Selects the listed columns of one request by its key, bound to ?1.
QString rowByKeyStatement(const QStringList& columns)
{
    return u"select %1 from %2 where %3 = ?1"_s.arg(quotedNames(columns), Schema::RequestTable,
                                                    Schema::Number);
}

// Selects the listed columns of the requests whose keys are from ?1 to ?2, in key order.
QString rowsByKeyRangeStatement(const QStringList& columns)
{
    return u"select %1 from %2 where %3 between ?1 and ?2 order by %3"_s.arg(
        quotedNames(columns), Schema::RequestTable, Schema::Number);
}

} // namespace

// The transaction, the index and the choice lists are built on the connection, so the header must
// keep declaring it before them: it is then constructed first and destroyed after them.
FileStore::FileStore(const QString& fileName, QObject* parent)
    : RequestStore(parent), connection(fileName), transaction(connection), search(connection),
      sorter(*this), choices(connection), m_fileName(fileName)
{
    // Qt calls slots in the order they were connected, so the choice lists are asked to start
    // reading before wholeListReady is passed on.
    connect(&search, &ListSearch::ready, &choices, &FileChoices::readInBackground);
    connect(&search, &ListSearch::ready, this, &FileStore::wholeListReady);
    connect(&search, &ListSearch::notRead, this, &FileStore::wholeListReady);
}

FileStore::~FileStore() = default;

void FileStore::open()
{
    connection.open();
}

void FileStore::close()
{
    connection.close();
}

bool FileStore::isOpen() const
{
    return connection.isOpen();
}

void FileStore::beginReading()
{
    transaction.makeActive();
}

void FileStore::endReading()
{
    transaction.endIfOnlyRead();
}

ListedRequests FileStore::list(const RequestFilter& filter, const ListOrder& order)
{
    transaction.makeActive();
    ListedRequests list;
    {
        // The statement lives in a block of its own so that it is gone before the transaction is
        // asked to end: a select still in progress would keep its read lock on the file.
        Statement statement = ListStatement::prepared(connection.handle(), filter);
        QStringList columns = statement.columnNames();
        std::unique_ptr<Rows> rows =
            listedRows(statement, filter, columns, statement.columnTypes());
        list = sorter.sorted(ListedRequests(std::move(columns), std::move(rows)), order);
    }
    transaction.endIfOnlyRead();
    return list;
}

std::optional<ListedRequests> FileStore::newestRequests(const RequestFilter& filter,
                                                        const ListOrder& order, int count)
{
    // Nothing sends the caller to list(): another order cannot be had from the newest rows alone,
    // and a ready index needs no partial answer.
    if (!order.isStored() || search.isReady())
        return std::nullopt;
    transaction.makeActive();
    std::optional<ListedRequests> newest;
    // The order of the two tests matters, because the first may start the very reading that the
    // second looks for.
    if (isLongSearchableTable() && search.isReading()) {
        Statement statement = ListStatement::preparedNewest(connection.handle(), filter, count);
        QStringList columns = statement.columnNames();
        auto rows = std::make_unique<ResultRows>(ResultRows::readAll(statement));
        // The statement gives the newest row first. With three rows the new order is 2, 1, 0,
        // which puts the oldest of them at the top.
        std::vector<quint32> oldestFirst(size_t(rows->count()));
        for (size_t row = 0; row < oldestFirst.size(); ++row)
            oldestFirst[row] = quint32(oldestFirst.size() - 1 - row);
        newest.emplace(std::move(columns), std::move(rows));
        newest->reorder(std::move(oldestFirst));
    }
    transaction.endIfOnlyRead();
    return newest;
}

// A table the index suits, whose rowids span enough requests to have the index read; the
// reading is started here.
bool FileStore::isLongSearchableTable()
{
    // Each end of the rowids has a subquery of its own, because SQLite finds a lone min or max at
    // the edge of the table's tree but scans for both in one select. Rowids 5 to 104 give 100,
    // gaps included; an empty table gives NULL, which reads as 0.
    Statement span(connection.handle(),
                   u"select (select max(rowid) from %1) - (select min(rowid) from %1) + 1"_s.arg(
                       Schema::RequestTable));
    span.step();
    const double rows = sqlite3_column_double(span.handle(), 0);
    if (rows < double(search.minimumRows()) || !isSearchableTable(connection.handle()))
        return false;
    // A span from very low to very high rowids can pass the 64-bit range, and SQLite then gives a
    // real. The cap stays below 2^63, since converting a larger double to qint64 is undefined.
    search.statementListed(qint64(std::min(rows, 9.0e18)));
    return true;
}

// Keys alone, answered by the search index when it can, when the table is keyed by integers;
// every value otherwise.
std::unique_ptr<Rows> FileStore::listedRows(Statement& statement, const RequestFilter& filter,
                                            const QStringList& columns,
                                            const QList<FieldType>& types)
{
    const int keyColumn = int(columns.indexOf(Schema::Number));
    std::optional<Statement> rowByKey;
    if (keyColumn >= 0 && types[keyColumn] == FieldType::Integer) {
        try {
            rowByKey.emplace(connection.handle(), rowByKeyStatement(columns));
        } catch (const DbError&) {
            // Rows that cannot be read by their key are kept whole.
        }
    }
    if (!rowByKey)
        return std::make_unique<ResultRows>(ResultRows::readAll(statement));
    // The filter statement is prepared by now but not yet stepped, so when the index has the keys
    // the table is not scanned at all.
    std::optional<ListedKeys> keys = search.listedKeys(filter);
    // The index holds only tables whose keys are their rowids.
    std::optional<Statement> rowsByKeyRange;
    if (keys)
        rowsByKeyRange.emplace(connection.handle(), rowsByKeyRangeStatement(columns));
    if (!keys) {
        keys.emplace();
        while (statement.step())
            keys->append(sqlite3_column_int64(statement.handle(), keyColumn));
        // This counts the rows the scan passed over, not those that matched: a filter that finds 3
        // requests in a scan of 50000 still reports about 50000, so the index learns the table's
        // length and not the result's.
        search.statementListed(
            sqlite3_stmt_status(statement.handle(), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0));
    }
    return std::make_unique<KeyedRows>(std::move(*rowByKey), std::move(rowsByKeyRange), types,
                                       keyColumn, std::move(*keys));
}

QStringList FileStore::choiceTexts(ChoiceList list)
{
    transaction.makeActive();
    if (std::optional<QStringList> held = choices.texts(list)) {
        transaction.endIfOnlyRead();
        return *held;
    }
    // This starts a reading for later calls; the present one does not wait for it and runs its own
    // query below.
    if (search.isReady())
        choices.readInBackground();
    QStringList texts;
    {
        Statement statement(connection.handle(), choiceStatement(list));
        const ResultRows rows = ResultRows::readAll(statement);
        for (int row = 0; row < rows.count(); ++row) {
            const FieldValue value = rows.value(row, 0);
            // DISTINCT leaves a single NULL row when the column has any NULLs; it is no choice to
            // offer. An empty text is kept.
            if (!value.isNull)
                texts.append(value.asString());
        }
    }
    transaction.endIfOnlyRead();
    return texts;
}

std::optional<QVariantList> FileStore::exactValues(qint64 key, const QStringList& columns)
{
    transaction.makeActive();
    std::optional<QVariantList> values = exactValuesInTransaction(connection, key, columns);
    transaction.endIfOnlyRead();
    return values;
}

StoredValues FileStore::storedValues(qint64 key, const QStringList& columns)
{
    transaction.makeActive();
    StoredValues values = storedColumns(connection, key, columns);
    transaction.endIfOnlyRead();
    return values;
}

std::unique_ptr<WriteTransaction> FileStore::beginWrite()
{
    // The write works on the store's own transaction and choice lists by reference, so it must not
    // outlive the store.
    return std::make_unique<FileWriteTransaction>(transaction, choices);
}

bool FileStore::isReadingInBackground() const
{
    return search.isReading() || search.isWaitingForQuiet() || choices.isReading();
}

SortSource::State FileStore::tableState()
{
    // A reopening, another program's commit or a write of this connection each changes one of the
    // three numbers, so ranks read earlier can be told from current ones.
    const FileState state = FileState::of(connection);
    return {qint64(state.opening), state.dataVersion, state.ownChanges};
}

std::optional<ColumnRanks> FileStore::columnRanks(const QString& column)
{
    return readColumnRanks(connection.handle(), column);
}
