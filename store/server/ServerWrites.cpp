#include "store/server/ServerWrites.h"

#include "store/Schema.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerStore.h"
#include "store/server/ServerValues.h"

#include <libpq-fe.h>

#include <charconv>
#include <exception>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quotedList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quotedName(column));
    return quoted.join(u", "_s);
}

QByteArray keyParameter(qint64 key)
{
    return QByteArray::number(key);
}

// The columns of the request by its key, locked till the transaction ends when asked.
ServerResult selectRequest(ServerConnection& server, qint64 key, const QStringList& columns,
                           bool locked)
{
    const QString sql = u"SELECT %1 FROM %2 WHERE %3 = $1%4"_s.arg(
        quotedList(columns), ServerColumns::table(), quotedName(Schema::Number),
        locked ? u" FOR UPDATE"_s : QString());
    return server.execute(sql.toUtf8(), {keyParameter(key)});
}

StoredValues storedValues(ServerConnection& server, qint64 key, const QStringList& columns,
                          bool locked)
{
    const ServerResult found = selectRequest(server, key, columns, locked);
    StoredValues values;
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

StoredState listedState(ServerConnection& server, const ListedRequest& listed, bool locked)
{
    if (listed.values.isEmpty())
        return StoredState::AsListed;
    const ServerResult found = selectRequest(server, listed.key, listed.columns, locked);
    if (PQntuples(found.get()) == 0)
        return StoredState::Gone;
    QVariantList stored;
    for (int column = 0; column < listed.columns.size(); ++column)
        stored.append(exactValue(serverFieldValue(found.get(), 0, column,
                                                  ServerColumns::typeOf(listed.columns[column]))));
    return stored == listed.values ? StoredState::AsListed : StoredState::Changed;
}

// A price typed as text goes to a number column: the number the program reads the text as, as
// a file's FLOAT column reads a text that is no number (its leading number, else 0).
QByteArray numberParameter(const QString& text)
{
    if (const std::optional<double> comma = decimalCommaNumber(text.toUtf8()))
        return serverParameter({StoredValue::Storage::Real, 0, *comma, {}});
    const QByteArray digits = text.trimmed().toUtf8();
    double number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return serverParameter({StoredValue::Storage::Real, 0, number, {}});
}

QByteArray parameterOf(const QString& column, const ColumnValue& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        if (ServerColumns::typeOf(column) == FieldType::Float)
            return numberParameter(*text);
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

BoundColumns bound(const ColumnValues& columns)
{
    BoundColumns bound;
    for (const auto& [name, value] : columns) {
        bound.names.append(name);
        bound.parameters.append(parameterOf(name, value));
    }
    return bound;
}

BoundColumns bound(const StoredValues& values, bool withKey)
{
    BoundColumns bound;
    for (auto column = values.cbegin(); column != values.cend(); ++column) {
        if (!withKey && column.key() == Schema::Number)
            continue;
        bound.names.append(column.key());
        bound.parameters.append(serverParameter(column.value()));
    }
    return bound;
}

qint64 insertRow(ServerConnection& server, const BoundColumns& columns)
{
    QStringList placeholders;
    for (int index = 1; index <= columns.names.size(); ++index)
        placeholders.append(u"$"_s + QString::number(index));
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3) RETURNING %4"_s.arg(
        ServerColumns::table(), quotedList(columns.names), placeholders.join(u", "_s),
        quotedName(Schema::Number));
    const ServerResult inserted = server.execute(sql.toUtf8(), columns.parameters);
    return QByteArrayView(PQgetvalue(inserted.get(), 0, 0)).toLongLong();
}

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

// After a commit that failed with the connection: whether the server holds what the write left.
bool wasCommitted(ServerStore& store, const WrittenRequest& done)
{
    try {
        return wholeRequest(store.connection(), done.key, false) == done.after;
    } catch (const std::exception&) {
        return false;
    }
}

// A write's own work inside its transaction: the request it wrote, or why it wrote nothing.
using Work = std::function<WriteFailure(ServerConnection&, WrittenRequest&)>;

WriteFailure writeInTransaction(ServerStore& store, WriteFailure failure, const Work& work,
                                WrittenRequest* written)
{
    ServerConnection* server = nullptr;
    try {
        server = &store.connection();
        server->execute("BEGIN");
    } catch (const std::exception&) {
        return server && !server->isBroken() ? WriteFailure::NoTransaction
                                             : WriteFailure::ServerUnreachable;
    }
    WrittenRequest done;
    try {
        const WriteFailure refused = work(*server, done);
        if (refused != WriteFailure::None) {
            server->rollBackQuietly();
            return refused;
        }
    } catch (const std::exception&) {
        server->rollBackQuietly();
        return server->isBroken() ? WriteFailure::ServerUnreachable : failure;
    }
    try {
        server->execute("COMMIT");
    } catch (const std::exception&) {
        if (!server->isBroken()) {
            server->rollBackQuietly();
            return failure;
        }
        if (!wasCommitted(store, done))
            return WriteFailure::ServerUnreachable;
    }
    store.followWrite(done);
    if (written)
        *written = std::move(done);
    return WriteFailure::None;
}

} // namespace

WriteFailure insertOnServer(ServerStore& store, const ColumnValues& columns,
                            WrittenRequest* written)
{
    return writeInTransaction(
        store, WriteFailure::SaveFailed,
        [&columns](ServerConnection& server, WrittenRequest& done) {
            done.key = insertRow(server, bound(columns));
            done.after = wholeRequest(server, done.key, false);
            return WriteFailure::None;
        },
        written);
}

WriteFailure updateOnServer(ServerStore& store, const ColumnValues& columns,
                            const ListedRequest& listed, WrittenRequest* written)
{
    return writeInTransaction(
        store, WriteFailure::SaveFailed,
        [&columns, &listed](ServerConnection& server, WrittenRequest& done) {
            if (listedState(server, listed, true) != StoredState::AsListed)
                return WriteFailure::ChangedElsewhere;
            done.key = listed.key;
            done.before = wholeRequest(server, done.key, true);
            updateRow(server, done.key, bound(columns));
            done.after = wholeRequest(server, done.key, false);
            return WriteFailure::None;
        },
        written);
}

WriteFailure deleteOnServer(ServerStore& store, const ListedRequest& listed,
                            WrittenRequest* written)
{
    return writeInTransaction(
        store, WriteFailure::DeleteFailed,
        [&listed](ServerConnection& server, WrittenRequest& done) {
            if (listedState(server, listed, true) != StoredState::AsListed)
                return WriteFailure::ChangedElsewhere;
            done.key = listed.key;
            done.before = wholeRequest(server, done.key, true);
            deleteRow(server, done.key);
            return WriteFailure::None;
        },
        written);
}

WriteFailure undoOnServer(ServerStore& store, const WrittenRequest& written)
{
    const WriteFailure failure =
        written.before.isEmpty() ? WriteFailure::DeleteFailed : WriteFailure::SaveFailed;
    return writeInTransaction(
        store, failure,
        [&written](ServerConnection& server, WrittenRequest& done) {
            if (wholeRequest(server, written.key, true) != written.after)
                return WriteFailure::ChangedElsewhere;
            done = {written.key, written.after, written.before};
            if (written.before.isEmpty())
                deleteRow(server, written.key);
            else if (written.after.isEmpty())
                insertRow(server, bound(written.before, true));
            else
                updateRow(server, written.key, bound(written.before, false));
            return WriteFailure::None;
        },
        nullptr);
}

StoredState storedStateOnServer(ServerStore& store, const ListedRequest& listed)
{
    return listedState(store.connection(), listed, false);
}

StoredValues storedValuesOnServer(ServerStore& store, qint64 key, const QStringList& columns)
{
    return storedValues(store.connection(), key, columns, false);
}
