/*
 * Ties choice lists to the state of the file they were read from. m_state is noted before a
 * reading, moved on by each write that is followed, and compared with the file to tell whether the
 * lists still hold. The reading itself uses its own opening of the file and gets only copies,
 * never m_connection.
 */
#include "store/file/FileChoices.h"

#include "store/DbError.h"
#include "store/file/Connection.h"
#include "store/file/FileChoiceReading.h"
#include "store/file/SameFileReading.h"

#include <sqlite3.h>

namespace {

std::optional<ChoiceLists> readSameFileChoices(const QByteArray& fileName, FileIdentity file,
                                               const std::atomic_bool& cancelled)
{
    const SameFileOpening opening = openSameFile(fileName, file);
    // Another file, a database error, an unsuitable table and a cancelled reading all end as
    // nothing; the caller cannot tell them apart.
    if (opening.outcome != SameFileOpening::Outcome::Opened)
        return std::nullopt;
    try {
        return readFileChoices(opening.database.get(), cancelled);
    } catch (const DbError&) {
        return std::nullopt;
    }
}

} // namespace

FileChoices::FileChoices(Connection& connection, QObject* parent)
    : ChoiceCache(parent), m_connection(connection)
{
}

bool FileChoices::heldListsAreCurrent()
{
    return FileState::of(m_connection) == m_state;
}

void FileChoices::follow(const WrittenRequest& written, qint64 changesBefore)
{
    if (!isReady())
        return;
    const qint64 changesNow = sqlite3_total_changes64(m_connection.handle());
    // With m_state at 9 and 10 before the write, an earlier write was missed, so the lists cannot
    // be mended by this one and are dropped.
    if (m_state.ownChanges != changesBefore || changesNow != changesBefore + 1) {
        drop();
        return;
    }
    followWrite(written);
    m_state.ownChanges = changesNow;
}

// Lists that are no longer those of the file are dropped and read again. Looks at the file
// without waiting for a program that holds it: the lists are read another time then.
void FileChoices::readInBackground()
{
    if (isReading() || !m_connection.isOpen())
        return;
    FileState state;
    try {
        const NoBusyWait noWait(m_connection.handle());
        state = FileState::of(m_connection);
    } catch (const DbError&) {
        return;
    }
    if (isReady() && state == m_state)
        return;
    // Dropped before the identity is asked for, so outdated lists go even when no reading can
    // start.
    drop();
    const std::optional<FileIdentity> file = openFileIdentity(m_connection.handle());
    if (!file)
        return;
    // follow() leaves this alone until the lists are ready, so a write made during the reading
    // keeps the older count here and the new lists do not pass as current.
    m_state = state;
    read([fileName = QByteArray(sqlite3_db_filename(m_connection.handle(), "main")),
          file = *file](const std::atomic_bool& cancelled) {
        return readSameFileChoices(fileName, file, cancelled);
    });
}
