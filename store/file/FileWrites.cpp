/*
 * Runs one write on the store's shared transaction. The constructor makes it active and notes the
 * connection's change count, the row operations build their SQL and run it with bound values, and
 * commit passes the choice lists what was written together with that count. A write destroyed with
 * neither commit nor rollBack called is rolled back.
 */
#include "store/file/FileWrites.h"

#include "store/Schema.h"
#include "store/file/Connection.h"
#include "store/file/FileChoices.h"
#include "store/file/Statement.h"
#include "store/file/StoredRow.h"
#include "store/file/Transaction.h"

#include <sqlite3.h>

#include <exception>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

// The values bound to the parameters :v0, :v1 …, each beside the column it goes to.
struct BoundColumns {
    QStringList columns;
    QStringList parameters;
};

BoundColumns boundColumns(const ColumnValues& values)
{
    BoundColumns bound;
    for (const auto& value : values) {
        bound.columns.append(quotedName(value.first));
        // The names go v0, v1 and so on without a colon: the SQL builders add it, while the bind
        // calls take the bare name.
        bound.parameters.append(u"v"_s + QString::number(bound.parameters.size()));
    }
    return bound;
}

// A typed text is bound as text, so that the column's type decides how it is stored; a kept
// value as it was stored.
void bind(Statement& statement, const QString& parameter, const ColumnValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        statement.bindText(parameter, *text);
    else
        statement.bindStored(parameter, std::get<StoredValue>(value));
}

void run(const Connection& connection, const QString& sql, const ColumnValues& values,
         std::optional<qint64> key = std::nullopt)
{
    Statement statement(connection.handle(), sql);
    // The names are worked out again from the same values; they match those in the SQL because
    // both are numbered by position.
    const BoundColumns bound = boundColumns(values);
    for (int index = 0; index < values.size(); ++index)
        bind(statement, bound.parameters[index], values[index].second);
    // The key is bound as text, and the affinity of an integer key column turns '17' into 17 for
    // the comparison.
    if (key)
        statement.bindText(u"ID"_s, QString::number(*key));
    statement.step();
}

QString insertStatement(const BoundColumns& bound)
{
    // The first colon stands in the pattern and the separator brings the others, so v0 and v1
    // become :v0,:v1. One arg call fills all the places, so a %1 within a column name is left as
    // it is.
    return u"insert into %1 (%2) values (:%3)"_s.arg(Schema::RequestTable, bound.columns.join(u','),
                                                     bound.parameters.join(u",:"_s));
}

QString updateStatement(const BoundColumns& bound)
{
    QStringList assignments;
    for (int index = 0; index < bound.columns.size(); ++index)
        assignments.append(bound.columns[index] + u"=:"_s + bound.parameters[index]);
    return u"update %1 set %2 where %3 = :ID"_s.arg(Schema::RequestTable, assignments.join(u','),
                                                    Schema::Number);
}

} // namespace

FileWriteTransaction::FileWriteTransaction(Transaction& transaction, FileChoices& choices)
    : m_transaction(transaction), m_choices(choices)
{
    try {
        m_transaction.makeActive();
    } catch (const std::exception&) {
        // The destructor does not run for an object whose constructor throws, so no rollback
        // follows this.
        throw WriteRefused{WriteFailure::NoTransaction};
    }
    // Must be read before the first row operation, or the write's own rows would be missing from
    // the difference.
    m_changesBefore = sqlite3_total_changes64(m_transaction.connection().handle());
}

FileWriteTransaction::~FileWriteTransaction()
{
    if (!m_ended)
        rollBack();
}

std::optional<QVariantList> FileWriteTransaction::exactValues(qint64 key,
                                                              const QStringList& columns)
{
    return exactValuesInTransaction(m_transaction.connection(), key, columns);
}

StoredValues FileWriteTransaction::wholeRequest(qint64 key)
{
    return storedRow(m_transaction.connection(), key);
}

qint64 FileWriteTransaction::insert(const ColumnValues& values)
{
    run(m_transaction.connection(), insertStatement(boundColumns(values)), values);
    // This is the new row's rowid, which equals its Number only where that column is the integer
    // primary key. It must be read before the connection inserts anything else.
    return sqlite3_last_insert_rowid(m_transaction.connection().handle());
}

void FileWriteTransaction::update(qint64 key, const ColumnValues& values)
{
    run(m_transaction.connection(), updateStatement(boundColumns(values)), values, key);
}

void FileWriteTransaction::remove(qint64 key)
{
    run(m_transaction.connection(),
        u"delete from %1 where %2 = :ID"_s.arg(Schema::RequestTable, Schema::Number), {}, key);
}

void FileWriteTransaction::commit(const WrittenRequest& written)
{
    m_transaction.commit();
    // Set only once the commit has returned: if it throws, the destructor still rolls back and the
    // choice lists hear nothing.
    m_ended = true;
    m_choices.follow(written, m_changesBefore);
}

// What the user was told is not saved must not be saved by the next commit, and must not keep
// the file locked.
void FileWriteTransaction::rollBack()
{
    // Set first, so that a rollback that throws is not tried again by the destructor.
    m_ended = true;
    m_transaction.rollBack();
}
