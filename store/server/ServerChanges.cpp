#include "store/server/ServerChanges.h"

#include "store/server/ChangedRequests.h"
#include "store/server/ServerConnection.h"

#include <algorithm>

namespace {

// Every key once, in order.
QList<qint64> distinct(QList<qint64> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The requests of the batch as the server holds them now; nothing when they could not be read,
// and the connection is then made anew for the next batch.
std::shared_ptr<ChangedRequests> readChanged(const QString& connectionText,
                                             std::unique_ptr<ServerConnection>& reader,
                                             QList<qint64> keys, const std::atomic_bool& cancelled)
{
    try {
        if (!reader || reader->isBroken())
            reader = std::make_unique<ServerConnection>(
                connectionText, ServerConnection::SessionUse::Background, &cancelled);
        reader->giveUpWhen(&cancelled);
        return std::make_shared<ChangedRequests>(*reader, std::move(keys));
    } catch (...) {
        reader.reset();
        return nullptr;
    }
}

} // namespace

ServerChanges::ServerChanges(QString connectionText,
                             std::function<void(const ChangedRequests&)> follow,
                             std::function<void()> lost, QObject* parent)
    : QObject(parent), m_connectionText(std::move(connectionText)), m_follow(std::move(follow)),
      m_lost(std::move(lost)), m_reader(std::make_shared<std::unique_ptr<ServerConnection>>())
{
    m_gathering.setSingleShot(true);
    connect(&m_gathering, &QTimer::timeout, this, &ServerChanges::readBatch);
}

ServerChanges::~ServerChanges() = default;

void ServerChanges::add(const QList<qint64>& keys)
{
    if (keys.isEmpty())
        return;
    if (m_keys.isEmpty())
        m_sinceFirstKey.start();
    m_keys.append(keys);
    gather();
}

void ServerChanges::changedHere(qint64 key)
{
    if (m_reading.isRunning() && std::binary_search(m_beingRead.cbegin(), m_beingRead.cend(), key))
        add({key});
}

// Later keys never put the batch off: it is read once the first has waited long enough, or as
// soon as the batch before it is followed.
void ServerChanges::gather()
{
    if (m_keys.isEmpty() || m_reading.isRunning() || m_gathering.isActive())
        return;
    m_gathering.start(int(std::max<qint64>(0, GatherForMs - m_sinceFirstKey.elapsed())));
}

void ServerChanges::readBatch()
{
    m_beingRead = distinct(std::exchange(m_keys, {}));
    ++m_batches;
    m_reading.start(
        [text = m_connectionText, reader = m_reader,
         keys = m_beingRead](const std::atomic_bool& cancelled) {
            return readChanged(text, *reader, keys, cancelled);
        },
        [this](std::shared_ptr<ChangedRequests> changed) { batchRead(std::move(changed)); });
}

void ServerChanges::batchRead(std::shared_ptr<ChangedRequests> changed)
{
    m_beingRead.clear();
    if (changed)
        m_follow(*changed);
    else
        m_lost();
    gather();
}

void ServerChanges::drop()
{
    m_gathering.stop();
    m_reading.cancel();
    m_keys.clear();
    m_beingRead.clear();
}
