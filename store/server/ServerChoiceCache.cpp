/*
 * Counts on a worker thread how many requests hold each text of the three choice lists, and hands
 * the counts to the object's own thread by a queued call. m_reader is set from the start of a
 * reading until listsRead(), and m_lists only once a complete reading was accepted. A write or a
 * drop in between raises m_changedWhileReading, and listsRead() then discards what was read, so
 * that readInBackground() has to be called again.
 */
#include "store/Schema.h"
#include "store/server/ServerChoiceCache.h"

#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"

#include <QThread>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<ChoiceList, 3> AllLists{ChoiceList::Customers, ChoiceList::Suppliers,
                                             ChoiceList::Currencies};

// One list: each text of the column with how many requests hold it; NULL left out.
void readList(ServerConnection& server, ChoiceList list, ChoiceColumn& texts)
{
    const QString column = quotedName(StoredChoices::columnOf(list));
    const ServerResult counted =
        server.execute(u"SELECT %1, count(*) FROM %2 WHERE %1 IS NOT NULL GROUP BY %1"_s
                           .arg(column, ServerColumns::table())
                           .toUtf8());
    for (int row = 0; row < PQntuples(counted.get()); ++row) {
        StoredValue text;
        text.storage = StoredValue::Storage::Text;
        text.bytes =
            QByteArray(PQgetvalue(counted.get(), row, 0), PQgetlength(counted.get(), row, 0));
        texts.add(text, QByteArrayView(PQgetvalue(counted.get(), row, 1)).toLongLong());
    }
}

} // namespace

ServerChoiceCache::ServerChoiceCache(QString connectionText, QObject* parent)
    : QObject(parent), m_connectionText(std::move(connectionText))
{
}

ServerChoiceCache::~ServerChoiceCache()
{
    // The thread uses this object's members, so it has to end before they are destroyed.
    stopReading();
}

std::optional<QStringList> ServerChoiceCache::texts(ChoiceList list) const
{
    if (!m_lists)
        return std::nullopt;
    return (*m_lists)[size_t(list)].texts();
}

void ServerChoiceCache::follow(const WrittenRequest& written)
{
    // The reading's snapshot may or may not hold this write, so adding it to the result could
    // count it twice: the result is discarded instead.
    if (m_reader)
        m_changedWhileReading = true;
    if (!m_lists)
        return;
    for (ChoiceList list : AllLists) {
        const QString column = StoredChoices::columnOf(list);
        ChoiceColumn& texts = (*m_lists)[size_t(list)];
        if (written.before.contains(column))
            texts.remove(written.before.value(column));
        if (written.after.contains(column))
            texts.add(written.after.value(column));
    }
}

void ServerChoiceCache::drop()
{
    if (m_reader)
        m_changedWhileReading = true;
    m_lists.reset();
}

void ServerChoiceCache::readInBackground()
{
    if (m_lists || m_reader)
        return;
    m_changedWhileReading = false;
    m_cancelled = false;
    m_reader = QThread::create([this] {
        std::shared_ptr<Lists> lists;
        try {
            ServerConnection server(m_connectionText);
            // One snapshot serves the three SELECTs; at the default isolation each would see its
            // own moment, and a write between them could be in one list and not in another.
            server.execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            lists = std::make_shared<Lists>();
            for (ChoiceList list : AllLists) {
                if (m_cancelled)
                    return;
                readList(server, list, (*lists)[size_t(list)]);
            }
        } catch (const ServerError&) {
            lists.reset();
        }
        // Posted after a failure too, with null lists: without this call m_reader would stay set
        // and no later reading could start.
        QMetaObject::invokeMethod(
            this, [this, lists] { listsRead(lists); }, Qt::QueuedConnection);
    });
    m_reader->start();
}

void ServerChoiceCache::listsRead(std::shared_ptr<Lists> lists)
{
    // Joins the thread that queued this call, which has at most its last steps to run, and clears
    // m_reader.
    stopReading();
    if (!lists)
        return;
    if (std::exchange(m_changedWhileReading, false))
        return;
    m_lists = std::move(lists);
    Q_EMIT ready();
}

void ServerChoiceCache::stopReading()
{
    if (!m_reader)
        return;
    m_cancelled = true;
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
}
