/*
 * Reads one request by its key and carries out a write on it inside a server transaction. A
 * transaction begins in the constructor, locks the row through its reads, sends its changes, and
 * ends by commit or rollBack; the destructor rolls back whatever is still open. Values are bound
 * as parameters, while column and table names are put into the SQL text quoted. Failed statements
 * leave their refusal behind for failureOf, and a successful commit is passed to the store so that
 * its caches follow.
 */
#include "store/server/ServerWrites.h"

#include "store/ListedRequest.h"
#include "store/Schema.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerStore.h"
#include "store/server/ServerValues.h"

#include <libpq-fe.h>

#include <charconv>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// A write met while the store holds back after a refusal is refused for the same cause; one the
// write has no words of its own for is told as a server that cannot be used now.
WriteFailure writeFailureOf(StoreRefusal refusal)
{
    switch (refusal) {
    case StoreRefusal::LockedElsewhere:
        return WriteFailure::LockedElsewhere;
    case StoreRefusal::NoRights:
        return WriteFailure::NoWriteRight;
    default:
        return WriteFailure::ServerUnreachable;
    }
}

QByteArray keyParameter(qint64 key)
{
    return QByteArray::number(key);
}

// The columns of the request by its key, locked till the transaction ends when asked.
ServerResult selectRequest(ServerConnection& server, qint64 key, const QStringList& columns,
                           bool locked)
{
    // The names are filled in by one arg call, which replaces all places in a single pass, so a
    // percent sign inside a column name is not taken for a placeholder. The result's columns come
    // in the order of the list, which the readers below rely on when they index by position.
    const QString sql = u"SELECT %1 FROM %2 WHERE %3 = $1%4"_s.arg(
        quotedNames(columns), ServerColumns::table(), quotedName(Schema::Number),
        locked ? u" FOR UPDATE"_s : QString());
    return server.execute(sql.toUtf8(), {keyParameter(key)});
}

StoredValues storedValues(ServerConnection& server, qint64 key, const QStringList& columns,
                          bool locked)
{
    const ServerResult found = selectRequest(server, key, columns, locked);
    StoredValues values;
    // A request that is gone gives an empty set rather than an error.
    if (PQntuples(found.get()) == 0)
        return values;
    for (int column = 0; column < columns.size(); ++column)
        values.insert(columns[column], serverStoredValue(found.get(), 0, column,
                                                         ServerColumns::typeOf(columns[column])));
    return values;
}

StoredValues wholeRequest(ServerConnection& server, qint64 key, bool locked)
{
    return storedValues(server, key, ServerColumns::names(), locked);
}

// A price typed as text goes to a number column: the number the program reads the text as, as
// a file's FLOAT column reads a text that is no number (its leading number, else 0).
QByteArray numberParameter(const QString& text)
{
    // A decimal comma is tried first, because from_chars would stop at the comma and read 3,5 as
    // 3.
    if (const std::optional<double> comma = decimalCommaNumber(text.toUtf8()))
        return serverParameter({StoredValue::Storage::Real, 0, *comma, {}});
    // Trimmed because from_chars does not skip leading spaces. It stops at the first character
    // that is no part of a number, so "12.5 kg" gives 12.5, and "abc" leaves the 0.
    const QByteArray digits = text.trimmed().toUtf8();
    double number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return serverParameter({StoredValue::Storage::Real, 0, number, {}});
}

// A text the server cannot hold whole is refused, never cut; the editor refuses it before.
QByteArray parameterOf(const QString& column, const ColumnValue& value, const ServerStore& store)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        // Text for a number column is converted before the holdsText check, since what is sent is
        // then the number's digits and not the typed characters.
        if (ServerColumns::typeOf(column) == FieldType::Float)
            return numberParameter(*text);
        if (!store.holdsText(*text))
            throw ServerError(u"a text holds a character the server does not store"_s);
        const QByteArray utf8 = text->toUtf8();
        // An empty text is a text, never NULL.
        return utf8.isNull() ? QByteArray("") : utf8;
    }
    return serverParameter(std::get<StoredValue>(value));
}

struct BoundColumns {
    QStringList names;
    QList<QByteArray> parameters;
};

// Names and parameters are filled in step: the parameter at an index belongs to the name at the
// same index, and insertRow and updateRow number their placeholders on that basis.
BoundColumns bound(const ColumnValues& columns, const ServerStore& store)
{
    BoundColumns bound;
    for (const auto& [name, value] : columns) {
        bound.names.append(name);
        bound.parameters.append(parameterOf(name, value, store));
    }
    return bound;
}

// Two columns give the placeholders $1 and $2. The key is read from the row that RETURNING yields,
// so no second query is needed to learn what the server assigned.
qint64 insertRow(ServerConnection& server, const BoundColumns& columns)
{
    QStringList placeholders;
    for (int index = 1; index <= columns.names.size(); ++index)
        placeholders.append(u"$"_s + QString::number(index));
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3) RETURNING %4"_s.arg(
        ServerColumns::table(), quotedNames(columns.names), placeholders.join(u", "_s),
        quotedName(Schema::Number));
    const ServerResult inserted = server.execute(sql.toUtf8(), columns.parameters);
    return QByteArrayView(PQgetvalue(inserted.get(), 0, 0)).toLongLong();
}

// The key takes $1, so the columns start at $2: for two columns the assignments use $2 and $3. The
// parameter list must therefore begin with the key. A key without a row changes nothing and raises
// no error.
void updateRow(ServerConnection& server, qint64 key, const BoundColumns& columns)
{
    QStringList assignments;
    for (int index = 0; index < columns.names.size(); ++index)
        assignments.append(quotedName(columns.names[index]) + u" = $"_s +
                           QString::number(index + 2));
    const QString sql = u"UPDATE %1 SET %2 WHERE %3 = $1"_s.arg(
        ServerColumns::table(), assignments.join(u", "_s), quotedName(Schema::Number));
    server.execute(sql.toUtf8(), QList<QByteArray>{keyParameter(key)} + columns.parameters);
}

void deleteRow(ServerConnection& server, qint64 key)
{
    server.execute(
        u"DELETE FROM %1 WHERE %2 = $1"_s.arg(ServerColumns::table(), quotedName(Schema::Number))
            .toUtf8(),
        {keyParameter(key)});
}

// Nothing is returned when the request does not exist, which a caller can tell apart from a
// request whose values are NULL. The values stand in the order of the columns asked for.
std::optional<QVariantList> exactValuesOf(ServerConnection& server, qint64 key,
                                          const QStringList& columns, bool locked)
{
    const ServerResult found = selectRequest(server, key, columns, locked);
    if (PQntuples(found.get()) == 0)
        return std::nullopt;
    QVariantList values;
    for (int column = 0; column < columns.size(); ++column)
        values.append(exactValue(
            serverFieldValue(found.get(), 0, column, ServerColumns::typeOf(columns[column]))));
    return values;
}

} // namespace

std::optional<QVariantList> requestExactValues(ServerConnection& server, qint64 key,
                                               const QStringList& columns, bool locked)
{
    return exactValuesOf(server, key, columns, locked);
}

StoredValues requestStoredValues(ServerConnection& server, qint64 key, const QStringList& columns,
                                 bool locked)
{
    return storedValues(server, key, columns, locked);
}

ServerWriteTransaction::ServerWriteTransaction(ServerStore& store) : m_store(store)
{
    try {
        m_server = &store.connection();
        m_server->execute("BEGIN");
    } catch (const StoreRefused& refused) {
        throw WriteRefused{writeFailureOf(refused.refusal())};
    } catch (const std::exception&) {
        // The pointer is still null when the connection itself could not be had, which counts as
        // unreachable. A live connection on which BEGIN failed is told as having no transaction.
        throw WriteRefused{m_server && !m_server->isBroken() ? WriteFailure::NoTransaction
                                                             : WriteFailure::ServerUnreachable};
    }
}

ServerWriteTransaction::~ServerWriteTransaction()
{
    // Covers a write abandoned by an exception or an early return, which would otherwise leave the
    // transaction and its row locks open on the store's shared connection.
    if (!m_ended)
        rollBack();
}

// Runs one of the write's statements, keeping why the server refused it.
template <typename Statement> auto ServerWriteTransaction::noting(Statement statement)
{
    try {
        return statement();
    } catch (const ServerError& error) {
        // Replaced at each failure, even by no refusal, so failureOf speaks of the latest one.
        m_refusal = error.refusal();
        throw;
    }
}

std::optional<QVariantList> ServerWriteTransaction::exactValues(qint64 key,
                                                                const QStringList& columns)
{
    // Locked, so that the values compared stay true until the transaction ends.
    return noting([&] { return exactValuesOf(*m_server, key, columns, true); });
}

StoredValues ServerWriteTransaction::wholeRequest(qint64 key)
{
    return noting([&] { return ::wholeRequest(*m_server, key, true); });
}

qint64 ServerWriteTransaction::insert(const ColumnValues& values)
{
    // The parameters are built inside noting as well, so a text that cannot be held fails the same
    // way as a statement the server rejects.
    return noting([&] { return insertRow(*m_server, bound(values, m_store)); });
}

void ServerWriteTransaction::update(qint64 key, const ColumnValues& values)
{
    noting([&] { updateRow(*m_server, key, bound(values, m_store)); });
}

void ServerWriteTransaction::remove(qint64 key)
{
    noting([&] { deleteRow(*m_server, key); });
}

// A commit that failed with the connection may have reached the server before the connection
// went: once it is back, a write the server holds counts as done, so the user's retry never
// stores it twice.
void ServerWriteTransaction::commit(const WrittenRequest& written)
{
    try {
        m_server->execute("COMMIT");
        m_ended = true;
    } catch (const std::exception&) {
        // Noted before wasCommitted runs, because that asks the store for its connection and may
        // replace the broken one.
        m_lostAtCommit = m_server->isBroken();
        // An error on a live connection is a plain failure and is passed on. After a lost
        // connection the original error is passed on unless the row proves that the write arrived.
        if (!m_lostAtCommit || !wasCommitted(written))
            throw;
        m_ended = true;
    }
    // Reached only after a commit that is known to be done, so the index, choice lists and ranks
    // do not take up a write that failed.
    m_store.followWrite(written);
}

void ServerWriteTransaction::rollBack()
{
    // Set first, so the destructor does not roll back a second time.
    m_ended = true;
    m_server->rollBackQuietly();
}

WriteFailure ServerWriteTransaction::failureOf(WriteFailure failure) const
{
    // The loss at the commit is tested before the connection is asked, since a new connection may
    // have been made by then. A lost connection outweighs an earlier refusal, and the caller's own
    // failure is used when neither explains it.
    if (m_lostAtCommit || m_server->isBroken())
        return WriteFailure::ServerUnreachable;
    if (m_refusal == StoreRefusal::LockedElsewhere)
        return WriteFailure::LockedElsewhere;
    if (m_refusal == StoreRefusal::NoRights)
        return WriteFailure::NoWriteRight;
    return failure;
}

// Compares the whole row with what the write meant to leave, read without a lock on a connection
// made anew if need be. If another desk has changed the row since, the comparison fails and the
// write counts as not done. So does a server that still cannot be reached.
bool ServerWriteTransaction::wasCommitted(const WrittenRequest& written)
{
    try {
        return ::wholeRequest(m_store.connection(), written.key, false) == written.after;
    } catch (const std::exception&) {
        return false;
    }
}
