#include "store/FilterPatterns.h"
#include "store/server/ServerStore.h"

#include "store/Schema.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerRows.h"
#include "store/server/ServerValues.h"

#include <QLocale>
#include <QtEndian>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ReconnectEveryMs = 1000;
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

// "%%" lets every non-NULL key through, so the comparison is left out; the user's own % and _
// stay wildcards, and a backslash is a character like any other, as in the file.
void addContains(FilterConditions& filter, const QString& keyColumn, const QByteArray& pattern,
                 bool withoutSeparators)
{
    if (pattern == "%%") {
        filter.add(quotedName(keyColumn) + u" IS NOT NULL"_s);
        return;
    }
    filter.addWithParameter(ServerColumns::searchExpression(keyColumn, withoutSeparators) +
                                u" LIKE $? ESCAPE ''"_s,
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

QString orderBy(const ListOrder& order, const QString& collation)
{
    const QString key = quotedName(Schema::Number);
    if (order.isStored() || !ServerColumns::names().contains(order.column))
        return key;
    QString column = quotedName(order.column);
    if (ServerColumns::typeOf(order.column) == FieldType::Text && !collation.isEmpty())
        column += u" COLLATE "_s + quotedName(collation);
    return column + (order.descending ? u" DESC NULLS LAST, "_s : u" ASC NULLS FIRST, "_s) + key;
}

ListedKeys keysOf(const pg_result* result)
{
    ListedKeys keys;
    for (int row = 0; row < PQntuples(result); ++row)
        keys.append(qFromBigEndian<qint64>(PQgetvalue(result, row, 0)));
    return keys;
}

} // namespace

ServerStore::ServerStore(QString connectionText, QObject* parent)
    : QObject(parent), m_connectionText(std::move(connectionText)),
      m_search(m_connectionText, [this]() -> ServerConnection& { return connection(); }),
      m_choices(m_connectionText)
{
    connect(&m_search, &ServerSearch::ready, &m_choices, &ServerChoices::readInBackground);
    m_reconnection.setInterval(ReconnectEveryMs);
    connect(&m_reconnection, &QTimer::timeout, this, &ServerStore::tryToReconnect);
}

ServerStore::~ServerStore() = default;

void ServerStore::open()
{
    m_opened = true;
    try {
        connection();
        m_search.read();
    } catch (const ServerError&) {
        m_reconnection.start();
        Q_EMIT connectionLost();
        throw;
    }
}

void ServerStore::close()
{
    m_opened = false;
    m_search.drop();
    m_choices.drop();
    m_notifier.reset();
    m_reconnection.stop();
    m_connection.reset();
}

ServerConnection& ServerStore::connection()
{
    if (!m_opened)
        throw ServerError(u"the server is not connected"_s);
    if (!m_connection || m_connection->isBroken())
        establishConnection();
    return *m_connection;
}

void ServerStore::establishConnection()
{
    const bool lost = m_connection || m_reconnection.isActive();
    if (m_connection)
        m_connection->reconnect();
    else
        m_connection = std::make_unique<ServerConnection>(m_connectionText);
    m_connection->setAfterEachStatement([this] { readNotificationsSoon(); });
    listen();
    m_reconnection.stop();
    if (lost) {
        // What was committed while the connection was lost was told to nobody.
        m_search.drop();
        m_search.read();
        m_choices.drop();
        QMetaObject::invokeMethod(this, &ServerStore::connectionRestored, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &ServerStore::requestsChanged, Qt::QueuedConnection);
    }
}

void ServerStore::listen()
{
    m_connection->execute(u"LISTEN %1"_s.arg(QString::fromLatin1(ChangeChannel)).toUtf8());
    m_notifier =
        std::make_unique<QSocketNotifier>(PQsocket(m_connection->handle()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ServerStore::readNotifications);
}

void ServerStore::readNotificationsSoon()
{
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

// Only another desk's changes are told: the program lists its own writes again itself.
void ServerStore::readNotifications()
{
    PGconn* server = m_connection->handle();
    if (PQconsumeInput(server) == 0 || m_connection->isBroken()) {
        loseConnection();
        return;
    }
    QList<qint64> changedElsewhere;
    while (PGnotify* notice = PQnotifies(server)) {
        // "I <key>", "U <key>" or "D <key>".
        if (notice->be_pid != PQbackendPID(server))
            changedElsewhere.append(QByteArray(notice->extra).mid(2).toLongLong());
        PQfreemem(notice);
    }
    for (const qint64 key : changedElsewhere)
        m_search.requestChanged(key);
    if (!changedElsewhere.isEmpty()) {
        m_choices.drop();
        Q_EMIT requestsChanged();
    }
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

void ServerStore::tryToReconnect()
{
    try {
        connection();
    } catch (const ServerError&) {
    }
}

void ServerStore::followWrite(const WrittenRequest& written)
{
    m_search.requestChanged(written.key);
    m_choices.follow(written);
}

ListedRequests ServerStore::list(const RequestFilter& filter, const ListOrder& order)
{
    if (order.isStored()) {
        if (std::optional<ListedKeys> keys = m_search.listedKeys(filter))
            return listed(std::move(*keys));
    }
    return listed(keysOf(listedKeys(filter, orderBy(order, sortCollation())).get()));
}

std::optional<ListedRequests> ServerStore::newestRequests(const RequestFilter& filter,
                                                          const ListOrder& order, int count)
{
    if (!order.isStored() || !m_search.isReading())
        return std::nullopt;
    const ServerResult newestFirst =
        listedKeys(filter, quotedName(Schema::Number) + u" DESC LIMIT "_s + QString::number(count));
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
    const ServerResult texts = connection().execute(
        u"SELECT DISTINCT %1 COLLATE \"C\" FROM %2 WHERE %1 IS NOT NULL ORDER BY 1"_s
            .arg(name, ServerColumns::table())
            .toUtf8());
    QStringList choices;
    for (int row = 0; row < PQntuples(texts.get()); ++row)
        choices.append(QString::fromUtf8(PQgetvalue(texts.get(), row, 0)));
    return choices;
}

// The server's ICU collation of the user's language, as the file's list sorts texts by the
// user's locale; the server's default when it has none.
QString ServerStore::sortCollation()
{
    // Under the C locale the file compares texts by their UTF-16 code units: the server's "C"
    // collation compares their UTF-8 bytes, which is the same order but for the characters
    // beyond U+FFFF.
    if (QLocale().language() == QLocale::C)
        return u"C"_s;
    const QString wanted = QLocale().bcp47Name() + u"-x-icu"_s;
    if (m_collation.isNull()) {
        const ServerResult found = connection().execute(
            "SELECT collname FROM pg_collation WHERE collname = $1", {wanted.toUtf8()});
        m_collation = PQntuples(found.get()) == 1 ? wanted : u""_s;
    }
    return m_collation;
}
