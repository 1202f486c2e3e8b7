/*
 * Opens a libpq connection and runs parameterised statements on it, reporting failures as
 * ServerError. The constructor keeps the passwords found in the connection text, and both message
 * readers mask them, so libpq's own wording reaches an exception only after masking.
 */
#include "server/ServerConnection.h"

#include "server/PasswordMasking.h"

#include <libpq-fe.h>

#include <vector>

void ResultClearer::operator()(pg_result* result) const
{
    PQclear(result);
}

void ServerConnection::Closer::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

ServerConnection::ServerConnection(const QString& connectionText)
    : m_connection(PQconnectdb(connectionText.toUtf8().constData())),
      m_secrets(passwordsIn(connectionText))
{
    // PQconnectdb gives null only when it cannot allocate the connection object; a refused
    // connection still gives an object, whose status and message are read next.
    if (!m_connection)
        throw ServerError(QStringLiteral("out of memory for the connection"));
    if (PQstatus(handle()) != CONNECTION_OK)
        throw ServerError(lastError());
    // Texts travel as UTF-8 whatever the server's default.
    if (PQsetClientEncoding(handle(), "UTF8") != 0)
        throw ServerError(lastError());
}

ServerConnection::~ServerConnection() = default;

ServerResult ServerConnection::execute(const char* sql, const QList<QByteArray>& parameters)
{
    std::vector<const char*> values;
    values.reserve(size_t(parameters.size()));
    // A null QByteArray is sent as SQL NULL, an empty one as an empty text. The pointers borrow
    // from the parameters, which outlive the call.
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.isNull() ? nullptr : parameter.constData());
    ServerResult result(PQexecParams(handle(), sql, int(values.size()), nullptr, values.data(),
                                     nullptr, nullptr, 0));
    // For a null result PQresultStatus gives PGRES_FATAL_ERROR, so that case throws too, with the
    // connection's message since there is no result to ask.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw ServerError(result ? errorOf(result.get()) : lastError());
    return result;
}

QString ServerConnection::lastError() const
{
    return withoutPassword(QString::fromUtf8(PQerrorMessage(handle())).trimmed());
}

QString ServerConnection::errorOf(const pg_result* result) const
{
    return withoutPassword(QString::fromUtf8(PQresultErrorMessage(result)).trimmed());
}

QString ServerConnection::withoutPassword(const QString& message) const
{
    return maskedMessage(message, m_secrets);
}
