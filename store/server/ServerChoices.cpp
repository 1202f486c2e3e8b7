#include "store/server/ServerChoices.h"

#include "store/Schema.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerConnection.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One list: each text of the column with how many requests hold it; NULL left out.
void readList(ServerConnection& server, ChoiceList list, ChoiceColumn& texts)
{
    const QString column = quotedName(ChoiceLists::columnOf(list));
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

// The three lists as of one moment.
std::optional<ChoiceLists> readServerChoices(const QString& connectionText,
                                             const std::atomic_bool& cancelled)
{
    try {
        ServerConnection server(connectionText);
        server.execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        ChoiceLists lists;
        for (ChoiceList list : AllChoiceLists) {
            if (cancelled)
                return std::nullopt;
            readList(server, list, lists.column(list));
        }
        return lists;
    } catch (const ServerError&) {
        return std::nullopt;
    }
}

} // namespace

ServerChoices::ServerChoices(QString connectionText, QObject* parent)
    : ChoiceCache(parent), m_connectionText(std::move(connectionText))
{
}

void ServerChoices::readInBackground()
{
    if (isReady())
        return;
    read([connectionText = m_connectionText](const std::atomic_bool& cancelled) {
        return readServerChoices(connectionText, cancelled);
    });
}
