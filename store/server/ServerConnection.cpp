#include "store/server/ServerConnection.h"

#include "store/server/PasswordMasking.h"
#include "store/server/ServerRefusals.h"

#include <QDeadlineTimer>

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A server that has not let the program in by then is taken for unreachable.
constexpr qint64 ConnectWithinMs = 5000;
// What each kind of session waits for at most: a lock another connection holds, a statement
// running on the server, a transaction the session left open, and the answer the program waits
// for, a little longer than the server's own timeout: past it the server or the network between
// has gone silent. The window's locks are waited for about as long as a file's busy wait and its
// statements give up well before the user would think the program hung; a worker may wait for a
// long reading; a tool (making a log, a test) waits as long as the server takes.
struct SessionLimits {
    const char* lockTimeout;
    const char* statementTimeout;
    const char* idleInTransactionTimeout;
    int answerWithinMs; // -1: no limit
};

SessionLimits limitsOf(ServerConnection::SessionUse use)
{
    switch (use) {
    case ServerConnection::SessionUse::Window:
        return {"2s", "10s", "10s", 12000};
    case ServerConnection::SessionUse::Background:
        return {"5min", "5min", "10s", 305000};
    case ServerConnection::SessionUse::Tool:
        break;
    }
    return {"0", "0", "0", -1};
}
// How often a wait looks whether its worker was cancelled.
constexpr qint64 LookForGivingUpEveryMs = 100;

// Defaults before the connection text, which overrides any of them: a connection that cannot be
// made gives up (within the program's own deadline at most), and one whose peer vanished is found
// out by the kernel within seconds.
pg_conn* startConnecting(const QByteArray& connectionText)
{
    const char* const keywords[] = {"connect_timeout",
                                    "keepalives",
                                    "keepalives_idle",
                                    "keepalives_interval",
                                    "keepalives_count",
                                    "tcp_user_timeout",
                                    "dbname",
                                    "client_encoding",
                                    nullptr};
    // Texts travel as UTF-8 whatever the text says: the program reads and writes nothing else.
    const char* const values[] = {
        "5", "1", "10", "3", "3", "15000", connectionText.constData(), "UTF8", nullptr};
    return PQconnectStartParams(keywords, values, 1);
}

QString timedOut()
{
    return u"the server did not answer in time"_s;
}

QString givenUp()
{
    return u"the wait for the server was given up"_s;
}

} // namespace

void ResultClearer::operator()(pg_result* result) const
{
    PQclear(result);
}

void ServerConnection::Closer::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

ServerConnection::ServerConnection(const QString& connectionText, SessionUse use,
                                   const std::atomic_bool* giveUp)
    : m_connection(startConnecting(connectionText.toUtf8())),
      m_secrets(passwordsIn(connectionText)), m_answerWithinMs(limitsOf(use).answerWithinMs),
      m_giveUp(giveUp)
{
    if (!m_connection)
        throw ServerError(u"out of memory for the connection"_s);
    // The server's errors at login then carry their SQLSTATE, which tells a refused login from
    // a server that cannot let anyone in just now.
    PQsetErrorVerbosity(handle(), PQERRORS_VERBOSE);
    waitUntilConnected();
    PQsetErrorVerbosity(handle(), PQERRORS_DEFAULT);
    prepareSession(use);
}

void ServerConnection::waitUntilConnected()
{
    const QDeadlineTimer deadline(ConnectWithinMs);
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    while (PQstatus(handle()) != CONNECTION_BAD && polled != PGRES_POLLING_OK &&
           polled != PGRES_POLLING_FAILED) {
        awaitSocket(polled == PGRES_POLLING_WRITING, deadline);
        polled = PQconnectPoll(handle());
    }
    if (PQstatus(handle()) != CONNECTION_OK)
        throw connectionError();
}

ServerError ServerConnection::connectionError() const
{
    const QString message = lastError();
    return ServerError(message, loginRefusal(message));
}

// Dates travel as "yyyy-mm-dd" and numbers in the shortest text that reads back
// as the same double, whatever the server's or the user's defaults.
void ServerConnection::prepareSession(SessionUse use)
{
    // The server's notices (and libpq's own words about a lost connection) are not the user's
    // business, and the program has no console to write them to.
    PQsetNoticeProcessor(
        handle(), [](void*, const char*) {}, nullptr);
    const SessionLimits limits = limitsOf(use);
    execute("SELECT set_config('DateStyle', 'ISO', false), "
            "set_config('extra_float_digits', '1', false), "
            "set_config('lock_timeout', $1, false), set_config('statement_timeout', $2, false), "
            "set_config('idle_in_transaction_session_timeout', $3, false)",
            {limits.lockTimeout, limits.statementTimeout, limits.idleInTransactionTimeout});
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::setAfterEachStatement(std::function<void()> afterEachStatement)
{
    m_afterEachStatement = std::move(afterEachStatement);
}

void ServerConnection::setAfterFailure(std::function<void(const ServerError&)> afterFailure)
{
    m_afterFailure = std::move(afterFailure);
}

bool ServerConnection::isInTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(handle());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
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
    return m_abandoned || PQstatus(handle()) != CONNECTION_OK;
}

void ServerConnection::takeOver(ServerConnection& made)
{
    m_connection = std::move(made.m_connection);
    m_abandoned = false;
}

ServerResult ServerConnection::execute(const QByteArray& sql, const QList<QByteArray>& parameters,
                                       ResultForm form)
{
    if (m_abandoned)
        fail(ServerError(timedOut()));
    std::vector<const char*> values;
    values.reserve(size_t(parameters.size()));
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.isNull() ? nullptr : parameter.constData());
    if (PQsendQueryParams(handle(), sql.constData(), int(values.size()), nullptr, values.data(),
                          nullptr, nullptr, form == ResultForm::Binary ? 1 : 0) == 0)
        fail(ServerError(lastError()));
    ServerResult result = awaitResult();
    if (m_afterEachStatement)
        m_afterEachStatement();
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        if (!result)
            fail(ServerError(lastError()));
        fail(ServerError(errorOf(result.get()),
                         statementRefusal(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE))));
    }
    return result;
}

// The statement's last result, as PQexec gives it, read from the socket as it comes so that
// the wait ends at the deadline.
ServerResult ServerConnection::awaitResult()
{
    const QDeadlineTimer deadline(m_answerWithinMs);
    sendEverything(deadline);
    ServerResult last;
    for (;;) {
        while (PQisBusy(handle())) {
            awaitSocket(false, deadline);
            if (PQconsumeInput(handle()) == 0)
                return last;
        }
        ServerResult next(PQgetResult(handle()));
        // A COPY's data comes next; its result after the data.
        if (!next || PQresultStatus(next.get()) == PGRES_COPY_OUT)
            return next ? std::move(next) : std::move(last);
        last = std::move(next);
    }
}

void ServerConnection::startCopyOut(const QByteArray& sql)
{
    if (m_abandoned)
        fail(ServerError(timedOut()));
    if (PQsendQuery(handle(), sql.constData()) == 0)
        fail(ServerError(lastError()));
    const ServerResult started = awaitResult();
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
        fail(ServerError(started ? errorOf(started.get()) : lastError()));
}

int ServerConnection::nextCopyData(char** message)
{
    const QDeadlineTimer deadline(m_answerWithinMs);
    for (;;) {
        const int length = PQgetCopyData(handle(), message, 1);
        if (length != 0)
            return length;
        awaitInput(deadline);
    }
}

void ServerConnection::endCopy()
{
    const ServerResult ended = awaitResult();
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK)
        fail(ServerError(ended ? errorOf(ended.get()) : lastError()));
}

void ServerConnection::awaitInput(QDeadlineTimer deadline)
{
    awaitSocket(false, deadline);
    if (PQconsumeInput(handle()) == 0)
        fail(ServerError(lastError()));
}

void ServerConnection::sendEverything(QDeadlineTimer deadline)
{
    int unsent = 0;
    while ((unsent = PQflush(handle())) == 1) {
        awaitSocket(true, deadline);
        // The server may be waiting for its own answers to be read before it reads more.
        if (PQconsumeInput(handle()) == 0)
            fail(ServerError(lastError()));
    }
    if (unsent != 0)
        fail(ServerError(lastError()));
}

// Until the socket can be read (or written), or the deadline has passed: the connection is
// then given up.
void ServerConnection::awaitSocket(bool forWriting, QDeadlineTimer deadline)
{
    pollfd socket{PQsocket(handle()), short(forWriting ? POLLOUT | POLLIN : POLLIN), 0};
    if (socket.fd < 0)
        fail(ServerError(lastError()));
    for (;;) {
        // Looked at before each wait, so that a reading whose data keeps coming stops as well.
        if (m_giveUp && *m_giveUp) {
            m_abandoned = true;
            fail(ServerError(givenUp()));
        }
        const qint64 left = deadline.remainingTime();
        const qint64 wait =
            m_giveUp && (left < 0 || left > LookForGivingUpEveryMs) ? LookForGivingUpEveryMs : left;
        const int ready = wait == 0 ? 0 : poll(&socket, 1, int(wait));
        if (ready > 0)
            return;
        if (ready < 0 && errno != EINTR)
            fail(ServerError(lastError()));
        if (deadline.hasExpired()) {
            m_abandoned = true;
            fail(ServerError(timedOut()));
        }
    }
}

void ServerConnection::fail(const ServerError& error)
{
    if (m_afterFailure)
        m_afterFailure(error);
    throw error;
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
