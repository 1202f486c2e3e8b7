#include "store/file/DatabaseCopy.h"

#include "store/DbError.h"
#include "store/file/Connection.h"

#include <QFile>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace {

// 1 MiB at the default page size: a step takes a few milliseconds.
constexpr int PagesPerStep = 256;
// Every commit of another connection starts the copy again from the first page; a file changed
// this often while it is copied is too busy to be copied now.
constexpr int MostRestarts = 20;

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

DbError failure(int result)
{
    return DbError(QString::fromUtf8(sqlite3_errstr(result)));
}

Database openDatabase(const QString& path, int flags)
{
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, flags, nullptr);
    Database database(opened);
    if (result != SQLITE_OK)
        throw DbError(QString::fromUtf8(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result)));
    return database;
}

DatabaseCopy copyPages(sqlite3* source, sqlite3* destination, const std::atomic_bool& cancelled)
{
    std::unique_ptr<sqlite3_backup, BackupFinisher> backup(
        sqlite3_backup_init(destination, "main", source, "main"));
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(destination)));
    int restarts = 0;
    int remaining = INT_MAX;
    for (;;) {
        if (cancelled)
            return {DatabaseCopy::Outcome::Cancelled, {}};
        const int result = sqlite3_backup_step(backup.get(), PagesPerStep);
        if (result == SQLITE_DONE)
            break;
        if (result != SQLITE_OK)
            throw failure(result);
        // Fewer pages left after a step, unless the copy started again.
        const int left = sqlite3_backup_remaining(backup.get());
        if (left >= remaining && ++restarts > MostRestarts)
            throw failure(SQLITE_BUSY);
        remaining = left;
    }
    const int finished = sqlite3_backup_finish(backup.release());
    if (finished != SQLITE_OK)
        throw failure(finished);
    return {DatabaseCopy::Outcome::Copied, {}};
}

DatabaseCopy copyFile(const QString& source, const QString& destination,
                      const std::atomic_bool& cancelled)
{
    const Database from = openDatabase(source, SQLITE_OPEN_READONLY);
    sqlite3_busy_timeout(from.get(), Connection::BusyTimeoutMs);
    const Database to = openDatabase(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A copy broken off is thrown away whole, so the destination needs no journal, which would
    // only be left behind beside it. Its commit, in the last step, would write the whole file to
    // the disk while the source is held: the file is written out after the copy instead.
    if (sqlite3_exec(to.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to.get())));
    return copyPages(from.get(), to.get(), cancelled);
}

void writeOutToDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(file.errorString());
    if (fsync(file.handle()) != 0)
        throw DbError(qt_error_string(errno));
}

} // namespace

DatabaseCopy copyDatabase(const QString& source, const QString& destination,
                          const std::atomic_bool& cancelled)
{
    try {
        const DatabaseCopy copy = copyFile(source, destination, cancelled);
        if (copy.outcome == DatabaseCopy::Outcome::Copied)
            writeOutToDisk(destination);
        return copy;
    } catch (const DbError& error) {
        return {DatabaseCopy::Outcome::Failed, QString::fromUtf8(error.what())};
    }
}
