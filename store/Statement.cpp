/*
 * Wraps one SQLite statement: the constructor compiles it, bindText() fills its named parameters
 * and step() moves it on by one row, each throwing DbError with the connection's message on
 * failure.
 */
#include "Statement.h"

#include "DbError.h"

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

void Statement::bindText(const QString& name, const QString& value)
{
    const int index = sqlite3_bind_parameter_index(handle(), (u':' + name).toUtf8().constData());
    // A name the statement does not use is passed over without an error.
    if (index == 0)
        return;
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `text` is gone when this
    // method returns.
    if (sqlite3_bind_text(handle(), index, text.constData(), int(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_database)));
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
