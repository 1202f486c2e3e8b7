#include "store/UndoWrite.h"

#include "store/RequestStore.h"
#include "store/Schema.h"
#include "store/server/ServerWrites.h"
#include "store/file/Statement.h"
#include "store/file/StoredRow.h"

#include <QList>
#include <QStringList>

#include <sqlite3.h>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stored values bound to the parameters :v0, :v1 …, each beside the column it goes to.
struct BoundColumns {
    QStringList columns;
    QStringList parameters;
    QList<StoredValue> values;
};

BoundColumns boundColumns(const StoredValues& row, bool withKey)
{
    BoundColumns bound;
    for (auto column = row.cbegin(); column != row.cend(); ++column) {
        if (!withKey && column.key() == Schema::Number)
            continue;
        bound.columns.append(quotedName(column.key()));
        bound.parameters.append(u"v"_s + QString::number(bound.values.size()));
        bound.values.append(column.value());
    }
    return bound;
}

void run(const Connection& connection, const QString& sql, const BoundColumns& bound, qint64 key)
{
    Statement statement(connection.handle(), sql);
    for (int index = 0; index < bound.values.size(); ++index)
        statement.bindStored(bound.parameters[index], bound.values[index]);
    statement.bindText(u"ID"_s, QString::number(key));
    statement.step();
}

QString deleteStatement()
{
    return u"delete from %1 where %2 = :ID"_s.arg(Schema::RequestTable, Schema::Number);
}

QString insertStatement(const BoundColumns& bound)
{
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

// The request goes back to the values it had before the write: none, for an added one.
void putBack(const Connection& connection, const WrittenRequest& written)
{
    if (written.before.isEmpty()) {
        run(connection, deleteStatement(), {}, written.key);
        return;
    }
    const bool deleted = written.after.isEmpty();
    const BoundColumns bound = boundColumns(written.before, deleted);
    run(connection, deleted ? insertStatement(bound) : updateStatement(bound), bound, written.key);
}

} // namespace

WriteFailure undoWrite(RequestStore& store, const WrittenRequest& written)
{
    if (store.server())
        return undoOnServer(*store.server(), written);
    try {
        store.transaction.makeActive();
    } catch (const std::exception&) {
        return WriteFailure::NoTransaction;
    }
    try {
        if (storedRow(store.connection, written.key) != written.after) {
            store.transaction.rollBack();
            return WriteFailure::ChangedElsewhere;
        }
        const qint64 changesBefore = sqlite3_total_changes64(store.connection.handle());
        putBack(store.connection, written);
        store.transaction.commit();
        store.choices.follow({written.key, written.after, written.before}, changesBefore);
        return WriteFailure::None;
    } catch (const std::exception&) {
        store.transaction.rollBack();
        return written.before.isEmpty() ? WriteFailure::DeleteFailed : WriteFailure::SaveFailed;
    }
}
