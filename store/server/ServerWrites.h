// A write's transaction on a server, a transaction of its own: the request a write changes is
// locked (SELECT … FOR UPDATE) and compared with what was listed inside the write, so that another
// desk's change in between is never overwritten; a new request's key comes from the table's
// sequence and is never handed out again. A commit whose outcome the lost connection hid is
// checked once the server is back. Also the reads of one request by its key.
#pragma once

#include "store/StoreRefusal.h"
#include "store/WriteTransaction.h"

#include <optional>

class ServerConnection;
class ServerStore;

// The columns of the request as exactValue() gives them, or exactly as stored; locked till the
// transaction ends when asked. Throw DbError.
std::optional<QVariantList> requestExactValues(ServerConnection& server, qint64 key,
                                               const QStringList& columns, bool locked);
StoredValues requestStoredValues(ServerConnection& server, qint64 key, const QStringList& columns,
                                 bool locked);

class ServerWriteTransaction : public WriteTransaction
{
public:
    // Throws WriteRefused when no transaction can begin.
    explicit ServerWriteTransaction(ServerStore& store);
    ~ServerWriteTransaction() override;

    std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) override;
    StoredValues wholeRequest(qint64 key) override;
    qint64 insert(const ColumnValues& values) override;
    void update(qint64 key, const ColumnValues& values) override;
    void remove(qint64 key) override;
    void commit(const WrittenRequest& written) override;
    void rollBack() override;
    WriteFailure failureOf(WriteFailure failure) const override;

private:
    bool wasCommitted(const WrittenRequest& written);
    template <typename Statement> auto noting(Statement statement);

    ServerStore& m_store;
    // Why the server refused the write's last failed statement, if it said.
    std::optional<StoreRefusal> m_refusal;
    ServerConnection* m_server = nullptr;
    bool m_ended = false;
    // The connection was lost at the commit; asking whether the commit was done connects again.
    bool m_lostAtCommit = false;
};
