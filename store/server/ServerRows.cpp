/*
 * Turns a row and column into a value by finding the page the row falls in, reading that page from
 * the server if it is not kept, and looking up the row's key in the page's result. The key column
 * is answered from the key list alone. Once a read fails, a flag stops further statements for this
 * list, though pages already kept go on answering.
 */
#include "store/server/ServerRows.h"

#include "store/Schema.h"
#include "store/StoreRefusal.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerValues.h"

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A few screenfuls: one round trip fills a grid, and scrolling asks again rarely.
constexpr int RowsPerPage = 256;
// At most 8 * 256 = 2048 rows are held at once.
constexpr size_t PagesKept = 8;

QByteArray pageStatement()
{
    return u"SELECT %1 FROM %2 WHERE %3 = ANY($1::bigint[])"_s
        .arg(ServerColumns::selectList(), ServerColumns::table(), quotedName(Schema::Number))
        .toUtf8();
}

} // namespace

ServerRows::ServerRows(ServerConnection& server, ListedKeys keys)
    : m_server(server), m_keys(std::move(keys))
{
}

FieldValue ServerRows::value(int row, int column) const
{
    const FieldType type = ServerColumns::all()[column].type;
    if (column == 0) {
        FieldValue key;
        key.type = type;
        key.isNull = false;
        key.integer = m_keys.at(row);
        return key;
    }
    const Page& page = pageOf(row);
    // ANY promises no order and a deleted row is left out, so the key, not the place in the page,
    // finds the result row.
    const int found = page.resultRowOfKey.value(m_keys.at(row), -1);
    if (found < 0) {
        FieldValue gone;
        gone.type = type;
        return gone;
    }
    return serverFieldValue(page.result.get(), found, column, type);
}

FieldValue ServerRows::valueWithoutWaiting(int row, int column) const
{
    // Taken before the read, which may set the flag: only the failure that sets it asks for
    // another painting, or each failed repaint would ask for the next.
    const bool readable = !m_unreadable;
    try {
        return value(row, column);
    } catch (const DbError&) {
        // Painted once more, not asked for again.
        if (readable)
            m_rowsLeftUnread = true;
        FieldValue unread;
        unread.type = ServerColumns::all()[column].type;
        return unread;
    }
}

bool ServerRows::takeRowsLeftUnread() const
{
    return std::exchange(m_rowsLeftUnread, false);
}

// The page read longest ago goes first, however recently used; a returned reference holds only
// until its page goes.
const ServerRows::Page& ServerRows::pageOf(int row) const
{
    const int page = row / RowsPerPage;
    const auto kept = m_pages.find(page);
    if (kept != m_pages.end())
        return kept->second;
    // Read before a page is dropped, so that a throw leaves the kept pages as they were.
    Page read = readPage(page);
    if (m_pagesByAge.size() >= PagesKept) {
        m_pages.erase(m_pagesByAge.front());
        m_pagesByAge.pop_front();
    }
    m_pagesByAge.push_back(page);
    return m_pages.emplace(page, std::move(read)).first->second;
}

ServerRows::Page ServerRows::readPage(int page) const
{
    const int first = page * RowsPerPage;
    // Of 600 keys, page 2 takes rows 512 to 599.
    const int end = std::min(m_keys.count(), first + RowsPerPage);
    QByteArray keys = "{";
    for (int row = first; row < end; ++row) {
        if (row > first)
            keys.append(',');
        keys.append(QByteArray::number(m_keys.at(row)));
    }
    keys.append('}');
    static const QByteArray statement = pageStatement();
    if (m_unreadable)
        throw RowReadError(u"the list's rows could not be read"_s);
    Page read;
    try {
        read.result = m_server.execute(statement.constData(), {keys});
    } catch (const ServerError& error) {
        m_unreadable = true;
        // The store tells a refusal once; the list shows no rows rather than asking again.
        if (error.refusal())
            throw StoreRefused(*error.refusal(), QString::fromUtf8(error.what()));
        throw RowReadError(QString::fromUtf8(error.what()));
    }
    for (int row = 0; row < PQntuples(read.result.get()); ++row)
        read.resultRowOfKey.insert(
            QByteArrayView(PQgetvalue(read.result.get(), row, 0)).toLongLong(), row);
    return read;
}
