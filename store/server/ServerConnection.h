// One connection to a PostgreSQL server through libpq, and the errors it raises. A message never
// holds the password a connection text may carry: libpq's own messages can quote pieces of it.
// Nothing waits on the server without a bound: the connection is made within a few seconds,
// TCP keepalives watch it, the session's statements give up on a lock or a long run, and the
// program's own wait for an answer ends at a deadline, past which the connection counts as lost.
#pragma once

#include "store/DbError.h"
#include "store/StoreRefusal.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

// A failure of the server or of the connection to it, already free of any password. The store
// raises it where it raises DbError for a file.
class ServerError : public DbError
{
public:
    explicit ServerError(const QString& text, std::optional<StoreRefusal> refusal = std::nullopt)
        : DbError(text), m_refusal(refusal)
    {
    }
    // Set when the server refused for a cause that trying again at once will not mend.
    std::optional<StoreRefusal> refusal() const { return m_refusal; }

private:
    std::optional<StoreRefusal> m_refusal;
};

// A result that clears itself.
struct ResultClearer {
    void operator()(pg_result* result) const;
};
using ServerResult = std::unique_ptr<pg_result, ResultClearer>;

class ServerConnection
{
public:
    // Who waits for the session's statements: the window, which must never wait long; a worker
    // reading the whole table, which may; or a tool or test, which waits as long as the server
    // takes once connected.
    enum class SessionUse { Window, Background, Tool };

    // Connects by a libpq connection URI or keyword text; the password comes from it or the
    // standard libpq ways (~/.pgpass, PGPASSWORD, a service file). The connection timeout and
    // keepalives are defaults the text may set otherwise. Throws ServerError, with the refusal
    // when the server answered and refused the login, the database or the certificate.
    // A worker that may be cancelled gives its flag: once it is set, any wait on the server ends
    // as a failure and the connection counts as lost.
    explicit ServerConnection(const QString& connectionText, SessionUse use = SessionUse::Tool,
                              const std::atomic_bool* giveUp = nullptr);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    pg_conn* handle() const { return m_connection.get(); }

    // How a result's values come: as texts, or in the server's binary form (a bigint as 8 bytes
    // in network order), which costs less to read for a long list of keys.
    enum class ResultForm { Text, Binary };

    // Runs a statement, with its parameters as texts ($1, $2...; a null QByteArray is NULL).
    // Throws ServerError when it fails, with the refusal for a lock met, missing rights or a
    // missing table or column; a server that does not answer by the deadline leaves the
    // connection broken.
    ServerResult execute(const QByteArray& sql, const QList<QByteArray>& parameters = {},
                         ResultForm form = ResultForm::Text);

    // Starts a COPY ... TO STDOUT; its data then comes by nextCopyData() and its end by
    // endCopy(). Throws ServerError.
    void startCopyOut(const QByteArray& sql);
    // The next message of the COPY under way, as PQgetCopyData gives it (-1 once the data
    // ended), waiting for it no longer than a statement's answer. Throws ServerError.
    int nextCopyData(char** message);
    // Reads the COPY's result once its data has ended; throws ServerError when it failed.
    void endCopy();
    // Waits end once `giveUp` is set, as with the constructor's flag: a worker that keeps the
    // connection from one run to the next gives each run's flag; none when it is handed on.
    void giveUpWhen(const std::atomic_bool* giveUp) { m_giveUp = giveUp; }

    // Called after every statement: libpq may have read the server's notifications along with
    // its result, and the socket then no longer tells of them.
    void setAfterEachStatement(std::function<void()> afterEachStatement);
    // Called with the error of every statement that fails, before it is thrown.
    void setAfterFailure(std::function<void(const ServerError&)> afterFailure);
    // Whether a transaction is open, a failed one included.
    bool isInTransaction() const;

    // Ends the transaction that a failed statement left open, when the connection still stands;
    // a lost connection has ended it on the server already.
    void rollBackQuietly();

    // The connection was lost: the server stopped, the network was cut, or it did not answer
    // in time.
    bool isBroken() const;
    // Goes on over the connection `made` holds, made since by the same text, which is left
    // with none: whatever refers to this connection keeps working.
    void takeOver(ServerConnection& made);

    // The server's last error, or the message of a failed result, without the password.
    QString lastError() const;
    QString errorOf(const pg_result* result) const;

private:
    struct Closer {
        void operator()(pg_conn* connection) const;
    };

    void waitUntilConnected();
    void prepareSession(SessionUse use);
    ServerResult awaitResult();
    void awaitInput(QDeadlineTimer deadline);
    void sendEverything(QDeadlineTimer deadline);
    void awaitSocket(bool forWriting, QDeadlineTimer deadline);
    [[noreturn]] void fail(const ServerError& error);
    ServerError connectionError() const;
    QString withoutPassword(const QString& message) const;

    std::unique_ptr<pg_conn, Closer> m_connection;
    QStringList m_secrets;
    int m_answerWithinMs = 0;
    // The server did not answer by the deadline: what it says later belongs to no statement.
    bool m_abandoned = false;
    const std::atomic_bool* m_giveUp = nullptr;
    std::function<void()> m_afterEachStatement;
    std::function<void(const ServerError&)> m_afterFailure;
};
