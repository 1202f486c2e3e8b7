#include "store/server/CopiedRows.h"

#include "store/server/ServerConnection.h"

#include <QtEndian>

#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What every binary COPY starts with, then 32 bits of flags and the length of an extension.
constexpr QByteArrayView Signature("PGCOPY\n\377\r\n\0", 11);
// The field count that ends the rows.
constexpr qint32 Trailer = -1;
constexpr qint32 NullLength = -1;

ServerError malformed()
{
    return ServerError(u"the server's COPY data is not rows of the fields asked for"_s);
}

} // namespace

CopiedRows::CopiedRows(ServerConnection& server, const QByteArray& copySql, int fieldCount)
    : m_server(server), m_fields(size_t(fieldCount))
{
    server.startCopyOut(copySql);
}

CopiedRows::~CopiedRows()
{
    PQfreemem(m_message);
}

bool CopiedRows::next()
{
    // The server sends each row in a message of its own, the first one after the header.
    if (m_rest.isEmpty() && !readMessage()) {
        // Ended before its trailer: the server's error tells why.
        checkEnded();
        throw malformed();
    }
    const qint32 count = takeInteger(2);
    if (count == Trailer) {
        finish();
        return false;
    }
    if (count != qint32(m_fields.size()))
        throw malformed();
    for (std::optional<QByteArrayView>& field : m_fields) {
        const qint32 length = takeInteger(4);
        field = length == NullLength ? std::nullopt : std::optional(takeBytes(length));
    }
    return true;
}

// False when the COPY ended without another message.
bool CopiedRows::readMessage()
{
    PQfreemem(m_message);
    m_message = nullptr;
    const int length = m_server.nextCopyData(&m_message);
    if (length == -2)
        throw ServerError(m_server.lastError());
    if (length < 0)
        return false;
    m_rest = QByteArrayView(m_message, length);
    if (!m_headerRead)
        skipHeader();
    return !m_rest.isEmpty() || readMessage();
}

void CopiedRows::skipHeader()
{
    if (takeBytes(Signature.size()) != Signature)
        throw malformed();
    takeInteger(4);
    takeBytes(takeInteger(4));
    m_headerRead = true;
}

qint32 CopiedRows::takeInteger(qsizetype size)
{
    const QByteArrayView bytes = takeBytes(size);
    return size == 2 ? qFromBigEndian<qint16>(bytes.data()) : qFromBigEndian<qint32>(bytes.data());
}

QByteArrayView CopiedRows::takeBytes(qsizetype size)
{
    if (size < 0 || size > m_rest.size())
        throw malformed();
    const QByteArrayView bytes = m_rest.first(size);
    m_rest = m_rest.sliced(size);
    return bytes;
}

// After the trailer the COPY ends.
void CopiedRows::finish()
{
    if (!m_rest.isEmpty() || readMessage())
        throw malformed();
    checkEnded();
}

// The COPY's result says whether it ended well.
void CopiedRows::checkEnded()
{
    m_server.endCopy();
}
