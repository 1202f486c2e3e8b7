/*
 * Reads the key and the three choice values of every request by one binary COPY and builds the
 * lists from them, then keeps them current request by request. The worker gets only a copy of the
 * connection text and a cancel flag. Later changes reach the lists by key through followRequest();
 * keys whose changes a reading may have missed go out by changedWhileRead(), and their values are
 * to come back through follow().
 */
#include "store/server/ServerChoices.h"

#include "store/Schema.h"
#include "store/server/ChangedRequests.h"
#include "store/server/CopiedRows.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"
#include "store/server/ServerValues.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The key, then the three columns in the order of the lists.
QByteArray copySql()
{
    return u"COPY (SELECT %1::text, %2 FROM %3) TO STDOUT (FORMAT binary)"_s
        .arg(quotedName(Schema::Number), ChangedRequests::choiceColumns(), ServerColumns::table())
        .toUtf8();
}

// The three lists and each request's values, as of one moment.
std::optional<ChoiceLists> readServerChoices(const QString& connectionText,
                                             const std::atomic_bool& cancelled)
{
    try {
        ServerConnection server(connectionText, ServerConnection::SessionUse::Background,
                                &cancelled);
        // The key is field 0 and the lists' values are fields 1 to 3, so the order of
        // choiceColumns() has to stay that of the lists.
        CopiedRows rows(server, copySql(), 1 + int(AllChoiceLists.size()));
        ChoiceLists lists = ChoiceLists::knowingEachRequest();
        while (rows.next()) {
            // The connection looks at the flag only when it waits on the socket; rows libpq has
            // already received come without a wait.
            if (cancelled)
                return std::nullopt;
            lists.addRequest(serverKey(rows.field(0)),
                             {rows.field(1), rows.field(2), rows.field(3)});
        }
        lists.finishReading();
        return lists;
    } catch (...) {
        // A server gone or lists too large to hold: the server's statements fill the lists.
        return std::nullopt;
    }
}

} // namespace

ServerChoices::ServerChoices(QString connectionText, QObject* parent)
    : ChoiceCache(parent), m_connectionText(std::move(connectionText))
{
}

void ServerChoices::follow(const ChangedRequests& changed)
{
    for (int row = 0; row < changed.count(); ++row)
        followRequest(changed.keyAt(row), changed.choiceValuesAt(row));
    // No new values are given for a deleted request, so its old ones leave the lists and none
    // join.
    for (const qint64 key : changed.deleted())
        followRequest(key, std::nullopt);
}

void ServerChoices::readInBackground()
{
    if (isReady())
        return;
    read([connectionText = m_connectionText](const std::atomic_bool& cancelled) {
        return readServerChoices(connectionText, cancelled);
    });
}

bool ServerChoices::readAgain(const QList<qint64>& keys)
{
    Q_EMIT changedWhileRead(keys);
    return true;
}
