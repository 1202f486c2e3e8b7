#include "store/server/ServerConnection.h"

#include "store/server/PasswordMasking.h"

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
    if (!m_connection)
        throw ServerError(QStringLiteral("out of memory for the connection"));
    if (PQstatus(handle()) != CONNECTION_OK)
        throw ServerError(lastError());
    prepareSession();
}

// Texts travel as UTF-8, dates as "yyyy-mm-dd" and numbers in the shortest text that reads back
// as the same double, whatever the server's or the user's defaults.
void ServerConnection::prepareSession()
{
    // The server's notices (and libpq's own words about a lost connection) are not the user's
    // business, and the program has no console to write them to.
    PQsetNoticeProcessor(
        handle(), [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(handle(), "UTF8") != 0)
        throw ServerError(lastError());
    execute("SET DateStyle TO ISO");
    execute("SET extra_float_digits TO 1");
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::setAfterEachStatement(std::function<void()> afterEachStatement)
{
    m_afterEachStatement = std::move(afterEachStatement);
}

void ServerConnection::rollBackQuietly()
{
    try {
        if (!isBroken())
            execute("ROLLBACK");
    } catch (const ServerError&) {
    }
}

bool ServerConnection::isBroken() const
{
    return PQstatus(handle()) != CONNECTION_OK;
}

void ServerConnection::reconnect()
{
    PQreset(handle());
    if (isBroken())
        throw ServerError(lastError());
    prepareSession();
}

ServerResult ServerConnection::execute(const QByteArray& sql, const QList<QByteArray>& parameters,
                                       ResultForm form)
{
    std::vector<const char*> values;
    values.reserve(size_t(parameters.size()));
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.isNull() ? nullptr : parameter.constData());
    ServerResult result(PQexecParams(handle(), sql.constData(), int(values.size()), nullptr,
                                     values.data(), nullptr, nullptr,
                                     form == ResultForm::Binary ? 1 : 0));
    if (m_afterEachStatement)
        m_afterEachStatement();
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
