#include "store/RequestStore.h"

#include "store/DbError.h"
#include "store/file/KeyedRows.h"
#include "store/file/ListStatement.h"
#include "store/file/ResultRows.h"
#include "store/Schema.h"
#include "store/file/SearchableTable.h"
#include "store/server/ServerStore.h"
#include "store/file/Statement.h"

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
        break;
    }
    return u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s;
}

QString quotedList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quotedName(column));
    return quoted.join(u',');
}

// Selects the listed columns of one request by its key, bound to ?1.
QString rowByKeyStatement(const QStringList& columns)
{
    return u"select %1 from %2 where %3 = ?1"_s.arg(quotedList(columns), Schema::RequestTable,
                                                    Schema::Number);
}

// Selects the listed columns of the requests whose keys are from ?1 to ?2, in key order.
QString rowsByKeyRangeStatement(const QStringList& columns)
{
    return u"select %1 from %2 where %3 between ?1 and ?2 order by %3"_s.arg(
        quotedList(columns), Schema::RequestTable, Schema::Number);
}

} // namespace

RequestStore::RequestStore(const QString& database)
    : connection(isServerConnectionText(database) ? QString() : database), transaction(connection),
      search(connection), sorter(connection), choices(connection)
{
    if (isServerConnectionText(database))
        m_server = std::make_unique<ServerStore>(database);
    QObject::connect(&search, &ListSearch::ready, &choices, &FileChoices::readInBackground);
}

RequestStore::~RequestStore() = default;

bool RequestStore::isServerConnectionText(const QString& database)
{
    return database.startsWith(u"postgresql://"_s, Qt::CaseInsensitive) ||
           database.startsWith(u"postgres://"_s, Qt::CaseInsensitive);
}

void RequestStore::open()
{
    if (m_server)
        m_server->open();
    else
        connection.open();
}

void RequestStore::close()
{
    if (m_server)
        m_server->close();
    else
        connection.close();
}

bool RequestStore::isOpen() const
{
    return m_server ? m_server->isOpen() : connection.isOpen();
}

void RequestStore::beginReading()
{
    if (m_server)
        m_server->connection();
    else
        transaction.makeActive();
}

void RequestStore::endReading()
{
    if (!m_server)
        transaction.endIfOnlyRead();
}

ListedRequests RequestStore::list(const RequestFilter& filter, const ListOrder& order)
{
    if (m_server)
        return m_server->list(filter, order);
    transaction.makeActive();
    ListedRequests list;
    {
        Statement statement = ListStatement::prepared(connection.handle(), filter);
        QStringList columns = statement.columnNames();
        std::unique_ptr<Rows> rows =
            listedRows(statement, filter, columns, statement.columnTypes());
        list = sorter.sorted(ListedRequests(std::move(columns), std::move(rows)), order);
    }
    transaction.endIfOnlyRead();
    return list;
}

std::optional<ListedRequests> RequestStore::newestRequests(const RequestFilter& filter,
                                                           const ListOrder& order, int count)
{
    if (m_server)
        return m_server->newestRequests(filter, order, count);
    if (!order.isStored() || search.isReady())
        return std::nullopt;
    transaction.makeActive();
    std::optional<ListedRequests> newest;
    if (isLongSearchableTable() && search.isReading()) {
        Statement statement = ListStatement::preparedNewest(connection.handle(), filter, count);
        QStringList columns = statement.columnNames();
        auto rows = std::make_unique<ResultRows>(ResultRows::readAll(statement));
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
bool RequestStore::isLongSearchableTable()
{
    Statement span(connection.handle(),
                   u"select (select max(rowid) from %1) - (select min(rowid) from %1) + 1"_s.arg(
                       Schema::RequestTable));
    span.step();
    const double rows = sqlite3_column_double(span.handle(), 0);
    if (rows < double(search.minimumRows()) || !isSearchableTable(connection.handle()))
        return false;
    search.statementListed(qint64(std::min(rows, 9.0e18)));
    return true;
}

// Keys alone, answered by the search index when it can, when the table is keyed by integers;
// every value otherwise.
std::unique_ptr<Rows> RequestStore::listedRows(Statement& statement, const RequestFilter& filter,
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
    std::optional<ListedKeys> keys = search.listedKeys(filter);
    // The index holds only tables whose keys are their rowids.
    std::optional<Statement> rowsByKeyRange;
    if (keys)
        rowsByKeyRange.emplace(connection.handle(), rowsByKeyRangeStatement(columns));
    if (!keys) {
        keys.emplace();
        while (statement.step())
            keys->append(sqlite3_column_int64(statement.handle(), keyColumn));
        search.statementListed(
            sqlite3_stmt_status(statement.handle(), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0));
    }
    return std::make_unique<KeyedRows>(std::move(*rowByKey), std::move(rowsByKeyRange), types,
                                       keyColumn, std::move(*keys));
}

QStringList RequestStore::choiceTexts(ChoiceList list)
{
    if (m_server)
        return m_server->choiceTexts(list);
    transaction.makeActive();
    if (std::optional<QStringList> held = choices.texts(list)) {
        transaction.endIfOnlyRead();
        return *held;
    }
    if (search.isReady())
        choices.readInBackground();
    QStringList texts;
    {
        Statement statement(connection.handle(), choiceStatement(list));
        const ResultRows rows = ResultRows::readAll(statement);
        for (int row = 0; row < rows.count(); ++row) {
            const FieldValue value = rows.value(row, 0);
            if (!value.isNull)
                texts.append(value.asString());
        }
    }
    transaction.endIfOnlyRead();
    return texts;
}
