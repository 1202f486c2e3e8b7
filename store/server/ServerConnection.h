// One connection to a PostgreSQL server through libpq, and the errors it raises. A message never
// holds the password a connection text may carry: libpq's own messages can quote pieces of it.
#pragma once

#include "store/DbError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

// A failure of the server or of the connection to it, already free of any password. The store
// raises it where it raises DbError for a file.
class ServerError : public DbError
{
public:
    using DbError::DbError;
};

// A result that clears itself.
struct ResultClearer {
    void operator()(pg_result* result) const;
};
using ServerResult = std::unique_ptr<pg_result, ResultClearer>;

class ServerConnection
{
public:
    // Connects by a libpq connection URI or keyword text; the password comes from it or the
    // standard libpq ways (~/.pgpass, PGPASSWORD, a service file). Throws ServerError.
    explicit ServerConnection(const QString& connectionText);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    pg_conn* handle() const { return m_connection.get(); }

    // How a result's values come: as texts, or in the server's binary form (a bigint as 8 bytes
    // in network order), which costs less to read for a long list of keys.
    enum class ResultForm { Text, Binary };

    // Runs a statement, with its parameters as texts ($1, $2...; a null QByteArray is NULL).
    // Throws ServerError when it fails.
    ServerResult execute(const QByteArray& sql, const QList<QByteArray>& parameters = {},
                         ResultForm form = ResultForm::Text);

    // Called after every statement: libpq may have read the server's notifications along with
    // its result, and the socket then no longer tells of them.
    void setAfterEachStatement(std::function<void()> afterEachStatement);

    // Ends the transaction that a failed statement left open, when the connection still stands;
    // a lost connection has ended it on the server already.
    void rollBackQuietly();

    // The connection was lost: the server stopped, the network was cut.
    bool isBroken() const;
    // Connects again with the same text; throws ServerError when the server cannot be reached.
    void reconnect();

    // The server's last error, or the message of a failed result, without the password.
    QString lastError() const;
    QString errorOf(const pg_result* result) const;

private:
    struct Closer {
        void operator()(pg_conn* connection) const;
    };

    void prepareSession();
    QString withoutPassword(const QString& message) const;

    std::unique_ptr<pg_conn, Closer> m_connection;
    QStringList m_secrets;
    std::function<void()> m_afterEachStatement;
};
