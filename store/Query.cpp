/*
 * Runs a statement in the transaction and keeps its result behind a cursor. open() prepares and
 * binds the statement, lets readRows() collect either the keys alone or every value, and only then
 * replaces the fields, rows and cursor between aboutToReset and reset. The SQLite statement is
 * gone by that time, so later reads go through the Rows object. The cursor counts from 1 while the
 * rows count from 0, and 0 means no current row.
 */
#include "store/Query.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/KeyedRows.h"
#include "store/ListSearch.h"
#include "store/ResultRows.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <sqlite3.h>

#include <optional>

namespace {

Statement prepared(Transaction& transaction, const QString& sql,
                   const QHash<QString, QString>& params)
{
    transaction.makeActive();
    Statement statement(transaction.connection().handle(), sql);
    for (auto param = params.cbegin(); param != params.cend(); ++param)
        statement.bindText(param.key(), param.value());
    return statement;
}

QString lookupSql(const QStringList& names, const QString& table, const QString& keyField)
{
    QStringList columns;
    // A quote inside a name is doubled, so a"b is written as "a""b".
    for (const QString& name : names)
        columns.append(u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"');
    // One arg() call fills all three places in a single pass, so a column name that itself
    // contains %2 is left as it is.
    return QStringLiteral("select %1 from %2 where %3 = ?1")
        .arg(columns.join(u','), table, keyField);
}

} // namespace

Query::Query(Transaction& transaction, QObject* parent)
    : QObject(parent), m_transaction(transaction), m_rows(std::make_unique<ResultRows>())
{
    m_transaction.attach(this);
}

Query::~Query()
{
    m_transaction.detach(this);
}

void Query::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString& name, const QString& value)
{
    m_params.insert(name, value);
}

void Query::readRowsByKey(const QString& keyField, const QString& table)
{
    m_keyField = keyField;
    m_keyTable = table;
}

void Query::open()
{
    // Everything below is gathered in locals, so a DbError leaves the query closed, with no fields
    // and no rows.
    close();
    QStringList names;
    QList<FieldType> types;
    std::unique_ptr<Rows> rows;
    {
        // The inner block destroys the statement before endIfOnlyRead() is called; a statement
        // still in progress would hold its read open.
        Statement statement = prepared(m_transaction, m_sql, m_params);
        sqlite3_stmt* handle = statement.handle();
        // SQLite prepares a blank text to a null handle, which has no columns to ask about.
        const int columns = handle ? sqlite3_column_count(handle) : 0;
        for (int column = 0; column < columns; ++column) {
            names.append(QString::fromUtf8(sqlite3_column_name(handle, column)));
            types.append(fieldTypeOf(sqlite3_column_decltype(handle, column)));
        }
        rows = readRows(statement, names, types);
    }
    m_transaction.endIfOnlyRead();

    Q_EMIT aboutToReset();
    m_fieldNames = names;
    m_rows = std::move(rows);
    m_open = true;
    m_recNo = m_rows->count() > 0 ? 1 : 0;
    m_eof = m_recNo == 0;
    Q_EMIT reset();
}

// Keys alone when the result has the key column and its rows can be looked up by it; every
// value otherwise.
std::unique_ptr<Rows> Query::readRows(Statement& statement, const QStringList& names,
                                      const QList<FieldType>& types) const
{
    sqlite3_stmt* handle = statement.handle();
    const int keyColumn = m_keyField.isEmpty() ? -1 : int(names.indexOf(m_keyField));
    std::optional<Statement> lookup;
    // The keys are kept as 64-bit integers, so a key column of any other type falls through to
    // whole rows.
    if (keyColumn >= 0 && types[keyColumn] == FieldType::Integer) {
        try {
            lookup.emplace(m_transaction.connection().handle(),
                           lookupSql(names, m_keyTable, m_keyField));
        } catch (const DbError&) {
            // Rows that cannot be looked up by their key are kept whole.
        }
    }
    if (lookup) {
        // When the search knows the answer, the statement is prepared but never stepped; otherwise
        // its keys are read here one by one.
        std::optional<ListedKeys> keys =
            m_search ? m_search->listedKeys(m_sql, m_params) : std::nullopt;
        if (!keys) {
            keys.emplace();
            while (statement.step())
                keys->append(sqlite3_column_int64(handle, keyColumn));
            // The scan counter is complete only after the last step, and the final 0 reads it
            // without resetting it.
            if (m_search)
                m_search->statementListed(
                    m_sql, sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0));
        }
        return std::make_unique<KeyedRows>(std::move(*lookup), types, keyColumn, std::move(*keys));
    }
    auto rows = std::make_unique<ResultRows>(types);
    while (statement.step())
        rows->append(handle);
    return rows;
}

void Query::execSql()
{
    close();
    Statement statement = prepared(m_transaction, m_sql, m_params);
    while (statement.step()) {
    }
}

void Query::close()
{
    // A query already closed emits nothing, so setSql() followed by open() resets the listeners
    // once for the closing and once for the new rows. The statement and its parameters are kept,
    // and open() can run them again.
    if (!m_open)
        return;
    Q_EMIT aboutToReset();
    m_open = false;
    m_fieldNames.clear();
    m_rows = std::make_unique<ResultRows>();
    m_recNo = 0;
    m_eof = true;
    Q_EMIT reset();
}

void Query::moveTo(int recNo)
{
    if (isEmpty())
        return;
    // With 5 rows, 9 moves to row 5 and 0 moves to row 1; either way eof is cleared.
    setCursor(std::clamp(recNo, 1, recordCount()), false);
}

void Query::next()
{
    // On row 3 of 3 the cursor stays at 3 and only eof turns true, so fieldByName() still reads
    // the last row.
    if (m_recNo < recordCount())
        setCursor(m_recNo + 1, false);
    else
        setCursor(m_recNo, true);
}

void Query::setCursor(int recNo, bool eof)
{
    m_eof = eof;
    // A change of eof alone is not signalled.
    if (recNo == m_recNo)
        return;
    m_recNo = recNo;
    Q_EMIT cursorMoved();
}

FieldValue Query::fieldByName(const QString& name) const
{
    const int column = fieldIndex(name);
    if (!m_open || column < 0)
        throw DbError(QStringLiteral("Field not found : \"%1\"").arg(name));
    // Open but empty: the name was checked above, so an unknown field throws even without rows.
    if (m_recNo == 0) {
        FieldValue missing;
        missing.type = FieldType::Text;
        return missing;
    }
    return m_rows->value(m_recNo - 1, column);
}
