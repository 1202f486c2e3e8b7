// The rows a COPY ... TO STDOUT (FORMAT binary) sends, read one at a time as they come: the
// server streams them without a fetch for each part, two to three times as fast as a cursor
// gives the same rows (a million requests' search keys: 0.9 to 1.3 s against 3.0 to 3.3 s).
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

class ServerConnection;

class CopiedRows
{
public:
    // Starts the COPY of rows of `fieldCount` fields. The connection serves nothing else until
    // every row is read: one whose reading is given up is to be closed. Throws ServerError.
    CopiedRows(ServerConnection& server, const QByteArray& copySql, int fieldCount);
    ~CopiedRows();
    CopiedRows(const CopiedRows&) = delete;
    CopiedRows& operator=(const CopiedRows&) = delete;

    // Reads the next row; false once the last was read and the COPY ended well. Throws
    // ServerError when it failed, or sent what is not a row of the fields asked for.
    bool next();
    // A field of the row read, nothing for NULL; valid until the next row is read.
    std::optional<QByteArrayView> field(int index) const { return m_fields[size_t(index)]; }

private:
    bool readMessage();
    void skipHeader();
    qint32 takeInteger(qsizetype size);
    QByteArrayView takeBytes(qsizetype size);
    void finish();
    void checkEnded();

    ServerConnection& m_server;
    // The message the server sent last, and what is left of it to read.
    char* m_message = nullptr;
    QByteArrayView m_rest;
    bool m_headerRead = false;
    std::vector<std::optional<QByteArrayView>> m_fields;
};
