#include "store/Requests.h"

#include "store/RequestColumns.h"
#include "store/RequestStore.h"
#include "store/Schema.h"
#include "store/SearchKey.h"
#include "store/server/ServerWrites.h"
#include "store/file/Statement.h"
#include "store/file/StoredRow.h"

#include <QList>

#include <sqlite3.h>

#include <exception>
#include <utility>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

void bind(Statement& statement, const QString& name, const ColumnValue& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        statement.bindText(name, *text);
        return;
    }
    statement.bindStored(name, std::get<StoredValue>(value));
}

QString insertStatement(const ColumnValues& columns)
{
    QStringList names;
    QStringList parameters;
    for (const auto& column : columns) {
        names.append(column.first);
        parameters.append(u':' + column.first);
    }
    return u"insert into T1 (%1) values (%2)"_s.arg(names.join(u','), parameters.join(u','));
}

QString updateStatement(const ColumnValues& columns)
{
    QStringList assignments;
    for (const auto& column : columns)
        assignments.append(column.first + u"=:"_s + column.first);
    return u"update T1 set %1 where Number=:ID"_s.arg(assignments.join(u','));
}

// A statement that writes the table, and the failure reported when it or its commit fails.
struct Write {
    QString sql;
    ColumnValues values;
    WriteFailure failure;
};

void run(const Connection& connection, const Write& write)
{
    Statement statement(connection.handle(), write.sql);
    for (const auto& [name, value] : write.values)
        bind(statement, name, value);
    statement.step();
}

// Runs the write, reading the request it changes just before and just after: an insert's key is
// the one the table gave it.
WrittenRequest runRecorded(const Connection& connection, const Write& write,
                           const ListedRequest* changed)
{
    WrittenRequest written;
    if (changed)
        written.before = storedRow(connection, changed->key);
    run(connection, write);
    written.key = changed ? changed->key : sqlite3_last_insert_rowid(connection.handle());
    written.after = storedRow(connection, written.key);
    return written;
}

// Runs one statement in the transaction and commits it, once the request it changes, if any, is
// found still stored as listed. A failure is reported as the given one, never with the
// database's own text, and the failed write is rolled back: what the user was told is not saved
// must not be saved by the next commit, and must not keep the file locked. Nothing else can be
// lost, since every write that succeeded has been committed at once. What was written is told
// to the editor's choice lists, and to the caller when asked, once it is committed.
WriteFailure writeAndCommit(RequestStore& store, const Write& write, const ListedRequest* changed,
                            WrittenRequest* written)
{
    try {
        store.transaction.makeActive();
    } catch (const std::exception&) {
        return WriteFailure::NoTransaction;
    }
    try {
        if (changed &&
            storedStateInTransaction(store.connection, *changed) != StoredState::AsListed) {
            store.transaction.rollBack();
            return WriteFailure::ChangedElsewhere;
        }
        const qint64 changesBefore = sqlite3_total_changes64(store.connection.handle());
        WrittenRequest done = runRecorded(store.connection, write, changed);
        store.transaction.commit();
        store.choices.follow(done, changesBefore);
        if (written)
            *written = std::move(done);
        return WriteFailure::None;
    } catch (const std::exception&) {
        store.transaction.rollBack();
        return write.failure;
    }
}

ColumnValue keyValue(qint64 key)
{
    return QString::number(key);
}

} // namespace

WriteFailure insertRequest(RequestStore& store, const RequestValues& values,
                           const StoredValues& copied, WrittenRequest* written)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    const ColumnValues columns = insertedColumns(values, copied);
    if (store.server())
        return insertOnServer(*store.server(), columns, written);
    return writeAndCommit(store, {insertStatement(columns), columns, WriteFailure::SaveFailed},
                          nullptr, written);
}

WriteFailure updateRequest(RequestStore& store, const RequestValues& values,
                           const ListedRequest& listed, WrittenRequest* written)
{
    if (!hasStatus(values))
        return WriteFailure::NoStatus;
    ColumnValues columns = changedColumns(values);
    if (columns.isEmpty())
        return WriteFailure::None;
    if (store.server())
        return updateOnServer(*store.server(), columns, listed, written);
    const QString sql = updateStatement(columns);
    columns.append({u"ID"_s, keyValue(listed.key)});
    return writeAndCommit(store, {sql, columns, WriteFailure::SaveFailed}, &listed, written);
}

WriteFailure deleteRequest(RequestStore& store, const ListedRequest& listed,
                           WrittenRequest* written)
{
    if (store.server())
        return deleteOnServer(*store.server(), listed, written);
    return writeAndCommit(store,
                          {u"delete from T1 where Number=:ID "_s,
                           {{u"ID"_s, keyValue(listed.key)}},
                           WriteFailure::DeleteFailed},
                          &listed, written);
}

QStringList copiedColumns()
{
    QStringList columns;
    for (const FieldColumns& field : fieldColumns()) {
        if (field.field == RequestField::Status)
            continue;
        columns.append(field.column);
        if (!field.keyColumn.isEmpty())
            columns.append(field.keyColumn);
    }
    return columns;
}

StoredValues readStoredValues(RequestStore& store, qint64 key, const QStringList& columns)
{
    if (store.server())
        return storedValuesOnServer(*store.server(), key, columns);
    store.transaction.makeActive();
    StoredValues values;
    {
        Statement statement(store.connection.handle(),
                            u"select %1 from T1 where Number = :ID"_s.arg(columns.join(u',')));
        statement.bindText(u"ID"_s, QString::number(key));
        if (statement.step()) {
            for (int column = 0; column < columns.size(); ++column)
                values.insert(columns[column], StoredValue::ofColumn(statement.handle(), column));
        }
    }
    store.transaction.endIfOnlyRead();
    return values;
}
