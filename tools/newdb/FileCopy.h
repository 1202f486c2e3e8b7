// Copies every request of a request file into the server's request table, in the caller's
// transaction: keys and values as the program reads them from the file, NULLs kept, a price
// stored as text in the regional comma form ("12,50") read as its number.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class ServerConnection;

// A file that cannot be read, or a value of it that the server cannot hold as it is; the message
// names the file, or the request and the column.
class FileCopyError : public std::runtime_error
{
public:
    explicit FileCopyError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Told now and then how many requests of how many are copied.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// Returns how many requests were copied. Throws FileCopyError, or ServerError when the server
// refuses the rows; the caller's transaction is then to be rolled back.
qint64 copyRequestsFromFile(ServerConnection& server, const QString& filePath,
                            const CopyProgress& progress);

// Makes the whole request log in the server's database, which has no request table yet, and
// copies the file into it, in one transaction of its own; returns how many requests were copied.
// Throws as the copy does, with nothing left on the server.
qint64 makeLogFromFile(
    ServerConnection& server, const QString& filePath,
    const CopyProgress& progress = [](qint64, qint64) {});
