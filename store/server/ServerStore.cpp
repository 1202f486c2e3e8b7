#include "store/server/ServerStore.h"

#include "store/FilterPatterns.h"
#include "store/server/ServerWrites.h"

#include "store/Schema.h"
#include "store/search/LikeMatching.h"
#include "store/server/ChangedRequests.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerRows.h"
#include "store/server/ServerValues.h"

#include <QtEndian>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ReconnectEveryMs = 1000;
// A refusal that takes someone's act to mend is asked about again no sooner than this; a table
// locked by another connection, after a short wait.
constexpr int AskAgainAfterRefusalMs = 60000;
constexpr int AskAgainAfterLockMs = 5000;
constexpr char ChangeChannel[] = "tarvelo_requests";

// The conditions of a filter, each of the list statement's patterns compared as the file's
// statement compares it, and their parameters in order.
struct FilterConditions {
    QStringList conditions;
    QList<QByteArray> parameters;

    void add(const QString& condition) { conditions.append(condition); }
    void addWithParameter(const QString& condition, const QByteArray& value)
    {
        parameters.append(value);
        add(QString(condition).replace(u"$?"_s, u"$"_s + QString::number(parameters.size())));
    }
};

// "%%" lets every non-NULL key through, so the comparison is left out. The pattern's escape
// character is the file's.
void addContains(FilterConditions& filter, const QString& keyColumn, const QByteArray& pattern,
                 bool respellPartNumber)
{
    if (pattern == "%%") {
        filter.add(quotedName(keyColumn) + u" IS NOT NULL"_s);
        return;
    }
    const QString escape = QString(QChar::fromLatin1(LikeMatching::Escape));
    filter.addWithParameter(ServerColumns::searchExpression(keyColumn, respellPartNumber) +
                                u" LIKE $? ESCAPE "_s + ServerColumns::escapedLiteral(escape),
                            pattern);
}

FilterConditions filterConditions(const RequestFilter& filter)
{
    const std::array<QByteArray, 5> patterns = filterPatterns(filter);
    FilterConditions conditions;
    addContains(conditions, Schema::PartNumberKey, patterns[0], true);
    addContains(conditions, Schema::NameKey, patterns[1], false);
    addContains(conditions, Schema::CustomerKey, patterns[2], false);
    addContains(conditions, Schema::SupplierKey, patterns[3], false);
    // Every status ("%"), or the one code.
    if (patterns[4] == "%")
        conditions.add(quotedName(Schema::Status) + u" IS NOT NULL"_s);
    else
        conditions.addWithParameter(quotedName(Schema::Status) + u" = $?::bigint"_s, patterns[4]);
    return conditions;
}

int waitAfter(StoreRefusal refusal)
{
    return refusal == StoreRefusal::LockedElsewhere ? AskAgainAfterLockMs : AskAgainAfterRefusalMs;
}

bool holdsNul(const QString& text)
{
    return text.contains(QChar(u'\0'));
}

// What the notifications read at once tell: the keys changed since the table was last emptied.
struct ToldChanges {
    QList<qint64> keys;
    bool truncated = false;

    // "I <key>", "U <key>", "D <key>", or "T" for the whole table emptied.
    void add(QByteArrayView told)
    {
        if (told == "T") {
            truncated = true;
            keys.clear();
        } else if (told.size() > 2) {
            keys.append(told.sliced(2).toLongLong());
        }
    }
};

ListedKeys keysOf(const pg_result* result)
{
    ListedKeys keys;
    for (int row = 0; row < PQntuples(result); ++row)
        keys.append(qFromBigEndian<qint64>(PQgetvalue(result, row, 0)));
    return keys;
}

} // namespace

ServerStore::ServerStore(QString connectionText, QObject* parent)
    : RequestStore(parent), m_connectionText(std::move(connectionText)),
      m_search(m_connectionText, [this]() -> ServerConnection& { return connection(); }),
      m_choices(m_connectionText),
      m_changes(
          m_connectionText, [this](const ChangedRequests& changed) { followChanges(changed); },
          [this] { readEverythingAgain(); }),
      m_sorter(*this)
{
    connect(&m_search, &ServerSearch::ready, &m_choices, &ServerChoices::readInBackground);
    connect(&m_search, &ServerSearch::ready, this, &RequestStore::wholeListReady);
    connect(&m_search, &ServerSearch::notRead, this, &RequestStore::wholeListReady);
    connect(&m_search, &ServerSearch::renewed, this, &ServerStore::tellChangedElsewhere);
    connect(&m_choices, &ServerChoices::changedWhileRead, &m_changes, &ServerChanges::add);
    connect(this, &RequestStore::connectionLost, &m_changes, &ServerChanges::drop);
    m_reconnection.setInterval(ReconnectEveryMs);
    connect(&m_reconnection, &QTimer::timeout, this, &ServerStore::tryToReconnect);
    m_listAgain.setSingleShot(true);
    m_listAgain.setInterval(AskAgainAfterLockMs);
    connect(&m_listAgain, &QTimer::timeout, this, [this] {
        if (m_refusal == StoreRefusal::LockedElsewhere)
            m_refusal.reset();
        Q_EMIT changedElsewhere();
    });
}

ServerStore::~ServerStore() = default;

void ServerStore::open()
{
    m_opened = true;
    try {
        connection();
        m_search.read();
    } catch (const ServerError& error) {
        throw StoreUnreachable(QString::fromUtf8(error.what()));
    }
}

void ServerStore::close()
{
    m_opened = false;
    m_changes.drop();
    m_search.drop();
    m_choices.drop();
    m_notifier.reset();
    m_reconnecting.cancel();
    m_reconnection.stop();
    m_listAgain.stop();
    m_connection.reset();
}

ServerConnection& ServerStore::connection()
{
    if (!m_opened)
        throw ServerError(u"the server is not connected"_s);
    throwWhileRefused();
    if (m_connection && !m_connection->isBroken())
        return *m_connection;
    if (m_reconnection.isActive())
        throw ServerError(u"the server is not connected"_s);
    connectNow();
    return *m_connection;
}

void ServerStore::throwWhileRefused() const
{
    if (m_refusal && !m_refusedAt.hasExpired(waitAfter(*m_refusal)))
        throw StoreRefused(*m_refusal, u"the server refused; it is asked again later"_s);
}

// The window waits for this one attempt, bounded by the connection timeout.
void ServerStore::connectNow()
{
    try {
        establishConnection(std::make_unique<ServerConnection>(
            m_connectionText, ServerConnection::SessionUse::Window));
    } catch (const ServerError& error) {
        connectionFailed(error);
        if (!error.refusal())
            throw;
        refuse(*error.refusal());
        throw StoreRefused(*error.refusal(), QString::fromUtf8(error.what()));
    }
}

// The connection object stays the same once made, so that the rows listed and a write under
// way go on over the new one.
void ServerStore::establishConnection(std::unique_ptr<ServerConnection> made)
{
    const bool lost = m_connection || m_reconnection.isActive();
    if (m_connection) {
        m_connection->takeOver(*made);
    } else {
        m_connection = std::move(made);
        m_connection->setAfterEachStatement([this] { readNotificationsSoon(); });
        m_connection->setAfterFailure([this](const ServerError& error) { statementFailed(error); });
    }
    listen();
    m_reconnection.stop();
    m_reconnection.setInterval(ReconnectEveryMs);
    m_refusal.reset();
    m_toldRefusal.reset();
    ++m_connections;
    if (lost) {
        // What was committed while the connection was lost was told to nobody.
        m_search.drop();
        m_search.read();
        m_choices.drop();
        QMetaObject::invokeMethod(this, &RequestStore::connectionRestored, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &RequestStore::changedElsewhere, Qt::QueuedConnection);
    }
}

// A login the server refused is asked for again a minute later; a server that could not be
// reached, every second.
void ServerStore::connectionFailed(const ServerError& error)
{
    loseConnection();
    m_reconnection.setInterval(error.refusal() ? AskAgainAfterRefusalMs : ReconnectEveryMs);
    if (error.refusal()) {
        m_refusal = error.refusal();
        m_refusedAt.start();
        m_reconnection.start();
    }
}

// A refusal met by a write is the write's to report; one met by a read is told once, and the
// lists are read again, so that none shows rows it cannot read.
void ServerStore::statementFailed(const ServerError& error)
{
    if (m_connection->isBroken()) {
        loseConnectionSoon();
        return;
    }
    if (error.refusal() && !m_connection->isInTransaction())
        refuse(*error.refusal());
}

void ServerStore::refuse(StoreRefusal refusal)
{
    m_refusal = refusal;
    m_refusedAt.start();
    if (refusal == StoreRefusal::LockedElsewhere)
        m_listAgain.start();
    QMetaObject::invokeMethod(this, &RequestStore::changedElsewhere, Qt::QueuedConnection);
    if (std::exchange(m_toldRefusal, refusal) != refusal)
        QMetaObject::invokeMethod(
            this, [this, refusal] { Q_EMIT refused(refusal); }, Qt::QueuedConnection);
}

// Once the statement that found the connection lost has ended.
void ServerStore::loseConnectionSoon()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_connection && m_connection->isBroken())
                loseConnection();
        },
        Qt::QueuedConnection);
}

void ServerStore::listen()
{
    m_connection->execute(u"LISTEN %1"_s.arg(QString::fromLatin1(ChangeChannel)).toUtf8());
    m_notifier =
        std::make_unique<QSocketNotifier>(PQsocket(m_connection->handle()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ServerStore::readNotifications);
}

// After each statement of the connection.
void ServerStore::readNotificationsSoon()
{
    ++m_statementsSent;
    if (std::exchange(m_notificationsToRead, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_notificationsToRead = false;
            if (m_connection && !m_connection->isBroken())
                readNotifications();
        },
        Qt::QueuedConnection);
}

// Only another desk's changes are told: the program lists its own writes again itself. They
// come in the order they were committed: what was told before the table was emptied is gone.
void ServerStore::readNotifications()
{
    PGconn* server = m_connection->handle();
    if (PQconsumeInput(server) == 0 || m_connection->isBroken()) {
        loseConnection();
        return;
    }
    ToldChanges told;
    while (PGnotify* notice = PQnotifies(server)) {
        if (notice->be_pid != PQbackendPID(server))
            told.add(notice->extra);
        PQfreemem(notice);
    }
    if (told.truncated) {
        // The batches told before are of requests that are gone.
        m_changes.drop();
        readEverythingAgain();
    }
    m_changes.add(told.keys);
}

void ServerStore::followChanges(const ChangedRequests& changed)
{
    m_choices.follow(changed);
    // A batch too large to follow row by row is listed once the search keys are read again.
    if (m_search.follow(changed))
        tellChangedElsewhere();
}

// The table was emptied, or a batch could not be read and what the desk holds of its requests is
// no longer known.
void ServerStore::readEverythingAgain()
{
    m_search.drop();
    m_search.read();
    m_choices.drop();
    tellChangedElsewhere();
}

void ServerStore::tellChangedElsewhere()
{
    ++m_changesSeen;
    Q_EMIT changedElsewhere();
}

void ServerStore::loseConnection()
{
    m_notifier.reset();
    m_search.drop();
    if (!m_reconnection.isActive()) {
        m_reconnection.start();
        Q_EMIT connectionLost();
    }
}

// On a worker, so that a server that does not answer never holds up the window; the connection
// made is handed over here.
void ServerStore::tryToReconnect()
{
    if (m_reconnecting.isRunning())
        return;
    m_reconnecting.start(
        [text = m_connectionText](const std::atomic_bool& cancelled) {
            ConnectionAttempt attempt;
            try {
                attempt.made = std::make_unique<ServerConnection>(
                    text, ServerConnection::SessionUse::Window, &cancelled);
            } catch (const ServerError& error) {
                attempt.failure = error;
            }
            return attempt;
        },
        [this](ConnectionAttempt attempt) { attemptEnded(std::move(attempt)); });
}

void ServerStore::attemptEnded(ConnectionAttempt attempt)
{
    if (attempt.failure) {
        connectionFailed(*attempt.failure);
        if (attempt.failure->refusal())
            refuse(*attempt.failure->refusal());
        return;
    }
    try {
        attempt.made->giveUpWhen(nullptr);
        establishConnection(std::move(attempt.made));
    } catch (const ServerError& error) {
        connectionFailed(error);
    }
}

void ServerStore::followWrite(const WrittenRequest& written)
{
    m_toldRefusal.reset();
    ++m_changesSeen;
    m_search.requestChanged(written.key);
    m_choices.follow(written);
    m_changes.changedHere(written.key);
}

void ServerStore::beginReading()
{
    connection();
}

// A read the server refused for a cause that asking again at once will not mend is the store's
// refusal, which the store tells once (statementFailed) and the window does not tell again.
template <typename Read> auto ServerStore::refusalsTold(Read read)
{
    try {
        return read();
    } catch (const ServerError& error) {
        if (error.refusal())
            throw StoreRefused(*error.refusal(), QString::fromUtf8(error.what()));
        throw;
    }
}

ListedRequests ServerStore::list(const RequestFilter& filter, const ListOrder& order)
{
    return refusalsTold([&] {
        std::optional<ListedKeys> keys = m_search.listedKeys(filter);
        if (!keys)
            keys = keysOf(listedKeys(filter, quotedName(Schema::Number)).get());
        return m_sorter.sorted(listed(std::move(*keys)), order);
    });
}

std::optional<ListedRequests> ServerStore::newestRequests(const RequestFilter& filter,
                                                          const ListOrder& order, int count)
{
    if (!order.isStored() || !m_search.isReading())
        return std::nullopt;
    const ServerResult newestFirst = refusalsTold([&] {
        return listedKeys(filter,
                          quotedName(Schema::Number) + u" DESC LIMIT "_s + QString::number(count));
    });
    ListedKeys keys;
    for (int row = PQntuples(newestFirst.get()) - 1; row >= 0; --row)
        keys.append(qFromBigEndian<qint64>(PQgetvalue(newestFirst.get(), row, 0)));
    return listed(std::move(keys));
}

// The keys of the requests the filter lets through, in the order given, as one binary column.
ServerResult ServerStore::listedKeys(const RequestFilter& filter, const QString& orderBy)
{
    const FilterConditions conditions = filterConditions(filter);
    const QString sql = u"SELECT %1 FROM %2 WHERE %3 ORDER BY %4"_s.arg(
        quotedName(Schema::Number), ServerColumns::table(), conditions.conditions.join(u" AND "_s),
        orderBy);
    return connection().execute(sql.toUtf8(), conditions.parameters,
                                ServerConnection::ResultForm::Binary);
}

ListedRequests ServerStore::listed(ListedKeys keys)
{
    return ListedRequests(ServerColumns::names(),
                          std::make_unique<ServerRows>(connection(), std::move(keys)));
}

QStringList ServerStore::choiceTexts(ChoiceList list)
{
    if (std::optional<QStringList> held = m_choices.texts(list))
        return std::move(*held);
    if (m_search.isReady())
        m_choices.readInBackground();
    const QString name = quotedName(ChoiceLists::columnOf(list));
    const ServerResult texts = refusalsTold([&] {
        return connection().execute(
            u"SELECT DISTINCT %1 COLLATE \"C\" FROM %2 WHERE %1 IS NOT NULL ORDER BY 1"_s
                .arg(name, ServerColumns::table())
                .toUtf8());
    });
    QStringList choices;
    for (int row = 0; row < PQntuples(texts.get()); ++row)
        choices.append(QString::fromUtf8(PQgetvalue(texts.get(), row, 0)));
    return choices;
}

std::optional<QVariantList> ServerStore::exactValues(qint64 key, const QStringList& columns)
{
    return refusalsTold([&] { return requestExactValues(connection(), key, columns, false); });
}

StoredValues ServerStore::storedValues(qint64 key, const QStringList& columns)
{
    return refusalsTold([&] { return requestStoredValues(connection(), key, columns, false); });
}

std::unique_ptr<WriteTransaction> ServerStore::beginWrite()
{
    return std::make_unique<ServerWriteTransaction>(*this);
}

bool ServerStore::holdsText(const QString& text) const
{
    return !holdsNul(text) && QStringView(text).isValidUtf16();
}

bool ServerStore::isReadingInBackground() const
{
    return m_search.isReading() || m_choices.isReading();
}

SortSource::State ServerStore::tableState()
{
    return {m_connections, m_changesSeen, 0};
}

// The key and the column of every request in one binary result of two columns.
std::optional<ColumnRanks> ServerStore::columnRanks(const QString& column)
{
    const FieldType type = ServerColumns::typeOf(column);
    const ServerResult values = connection().execute(
        u"SELECT %1, %2 FROM %3"_s
            .arg(quotedName(Schema::Number), quotedName(column), ServerColumns::table())
            .toUtf8());
    ColumnRanks::Builder ranks(type);
    for (int row = 0; row < PQntuples(values.get()); ++row)
        ranks.add(QByteArrayView(PQgetvalue(values.get(), row, 0)).toLongLong(),
                  serverFieldValue(values.get(), row, 1, type));
    return ranks.finish();
}
