#include "store/file/Statement.h"

#include "store/DbError.h"
#include "store/StoredValue.h"

#include <sqlite3.h>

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
    m_statement.reset(statement);
    if (result != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(database)));
}

int Statement::parameterIndex(const QString& name) const
{
    return sqlite3_bind_parameter_index(handle(), (u':' + name).toUtf8().constData());
}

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
        checkBound(value.bindTo(handle(), index));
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

QList<FieldType> Statement::columnTypes() const
{
    QList<FieldType> types;
    const int columns = handle() ? sqlite3_column_count(handle()) : 0;
    for (int column = 0; column < columns; ++column)
        types.append(fieldTypeOf(sqlite3_column_decltype(handle(), column)));
    return types;
}
