// Copies every request of a request file into the server's request table, in the caller's
// transaction: keys and values as the program reads them from the file, NULLs kept, a price
// stored as text in the regional comma form ("12,50") read as its number. Every value is checked
// against what the server will hold for it (ServerHeldValue): one that would change is listed,
// and copied so only when the caller accepts the changes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class ServerConnection;

// A file that cannot be read, or values of it that would change on their way to the server; the
// message names the file, or the first request and column.
class FileCopyError : public std::runtime_error
{
public:
    explicit FileCopyError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The values of the file that would change on their way to the server, one line each
// ("request 2, DateZ: '2011-03-05 12:34:56' → 2011-03-05"), for which the copy was refused.
class ValuesWouldChange : public FileCopyError
{
public:
    explicit ValuesWouldChange(const QStringList& changes);
    const QStringList& changes() const { return m_changes; }

private:
    QStringList m_changes;
};

// Whether values that would change refuse the copy, or are copied changed and listed.
enum class ValueChanges { Refused, Accepted };

struct CopiedRequests {
    qint64 count = 0;
    QStringList changes; // the values changed, as ValuesWouldChange lists them
};

// Told now and then how many requests of how many are copied.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// Returns how many requests were copied and the values changed. Throws ValuesWouldChange when
// values would change and that is refused, having checked every value; FileCopyError when the
// file cannot be read; ServerError when the server refuses the rows. The caller's transaction is
// then to be rolled back.
CopiedRequests copyRequestsFromFile(ServerConnection& server, const QString& filePath,
                                    ValueChanges changes, const CopyProgress& progress);

// Makes the whole request log in the server's database, which has no request table yet, and
// copies the file into it, in one transaction of its own; returns how many requests were copied.
// Throws as the copy does, refusing any value that would change, with nothing left on the
// server.
qint64 makeLogFromFile(
    ServerConnection& server, const QString& filePath,
    const CopyProgress& progress = [](qint64, qint64) {});
