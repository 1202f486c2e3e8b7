/*
 * Compiles one SQL text, binds values to its named parameters, steps it and reads its current row.
 * The caller binds before the first step and reads column values only after step() has returned
 * true. Failures of compiling, binding and stepping become DbError with the connection's last
 * message, so the connection, which the statement does not own, must outlive its use. Values pass
 * through StoredValue in both directions: storedValue() takes out the storage class and content
 * that bindStored() can put back unchanged.
 */
#include "store/file/Statement.h"

#include "store/DbError.h"
#include "store/values/StoredValue.h"

#include <sqlite3.h>

namespace {

StoredValue::Storage storageClassOf(sqlite3_stmt* statement, int column)
{
    using Storage = StoredValue::Storage;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Null;
    }
}

StoredValue storedValueOf(sqlite3_stmt* statement, int column)
{
    StoredValue value;
    using Storage = StoredValue::Storage;
    // Read first: a conversion made by a later column call could change the type SQLite reports.
    value.storage = storageClassOf(statement, column);
    switch (value.storage) {
    case Storage::Integer:
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case Storage::Real:
        value.real = sqlite3_column_double(statement, column);
        break;
    case Storage::Text:
    case Storage::Blob: {
        // Asking for the blob first keeps the bytes as they are, with no conversion of the text.
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        // Copied, because SQLite's pointer does not outlast the next step of the statement.
        value.bytes = QByteArray(static_cast<const char*>(bytes), size);
        break;
    }
    case Storage::Null:
        break;
    }
    return value;
}

int bindStoredValue(sqlite3_stmt* statement, int parameter, const StoredValue& value)
{
    using Storage = StoredValue::Storage;
    switch (value.storage) {
    case Storage::Null:
        break;
    case Storage::Integer:
        return sqlite3_bind_int64(statement, parameter, value.integer);
    case Storage::Real:
        return sqlite3_bind_double(statement, parameter, value.real);
    // An empty QByteArray still gives a pointer, which keeps an empty text or blob from being
    // bound as NULL.
    case Storage::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the value may go away
        // before the statement is stepped.
        return sqlite3_bind_text(statement, parameter, value.bytes.constData(),
                                 int(value.bytes.size()), SQLITE_TRANSIENT);
    case Storage::Blob:
        return sqlite3_bind_blob(statement, parameter, value.bytes.constData(),
                                 int(value.bytes.size()), SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(statement, parameter);
}

} // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

Statement::Statement(sqlite3* database, const QString& sql) : m_database(database)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int result =
        sqlite3_prepare_v2(database, text.constData(), int(text.size()), &statement, nullptr);
    // A text with nothing to compile gives SQLITE_OK and no statement; the handle then stays null,
    // which step() and the column lists allow for.
    m_statement.reset(statement);
    if (result != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(database)));
}

// Names come without the colon: "ID" is looked up as ":ID". SQLite numbers parameters from 1 and
// gives 0 for a name the text lacks.
int Statement::parameterIndex(const QString& name) const
{
    return sqlite3_bind_parameter_index(handle(), (u':' + name).toUtf8().constData());
}

// The message belongs to the connection's latest call, so no other call may come between the bind
// and this check.
void Statement::checkBound(int result) const
{
    if (result != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_database)));
}

void Statement::bindText(const QString& name, const QString& value)
{
    const int index = parameterIndex(name);
    if (index == 0)
        return;
    const QByteArray text = value.toUtf8();
    checkBound(
        sqlite3_bind_text(handle(), index, text.constData(), int(text.size()), SQLITE_TRANSIENT));
}

void Statement::bindStored(const QString& name, const StoredValue& value)
{
    const int index = parameterIndex(name);
    if (index != 0)
        checkBound(bindStoredValue(handle(), index, value));
}

bool Statement::step()
{
    if (!handle()) // a text of only blanks or comments compiles to nothing
        return false;
    const int result = sqlite3_step(handle());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // A locked file ends here too, once the connection's busy timeout, if one is set, has run out.
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_database)));
}

QStringList Statement::columnNames() const
{
    QStringList names;
    const int columns = handle() ? sqlite3_column_count(handle()) : 0;
    for (int column = 0; column < columns; ++column)
        names.append(QString::fromUtf8(sqlite3_column_name(handle(), column)));
    return names;
}

// A column that is an expression has no declared type, so fieldTypeOf() gets a null pointer for
// it.
QList<FieldType> Statement::columnTypes() const
{
    QList<FieldType> types;
    const int columns = handle() ? sqlite3_column_count(handle()) : 0;
    for (int column = 0; column < columns; ++column)
        types.append(fieldTypeOf(sqlite3_column_decltype(handle(), column)));
    return types;
}

StoredValue Statement::storedValue(int column) const
{
    return storedValueOf(handle(), column);
}

StoredValue::Storage Statement::storageOf(int column) const
{
    return storageClassOf(handle(), column);
}
