/*
 * Moves the reading of the lists to a worker thread and brings the result back to this object's
 * thread by a queued call. The worker gets copies of the file name, identity and state and makes
 * its own opening, so it never touches m_connection; m_cancelled is what both threads look at.
 * m_choices and m_state belong together: the lists are given out only while the file's state
 * equals m_state.
 */
#include "store/file/ChoiceCache.h"

#include "store/file/Connection.h"
#include "store/DbError.h"
#include "store/file/SameFileReading.h"

#include <QThread>

#include <sqlite3.h>

namespace {

std::shared_ptr<StoredChoices> readChoices(const QByteArray& fileName, FileIdentity file,
                                           const std::atomic_bool& cancelled)
{
    const SameFileOpening opening = openSameFile(fileName, file);
    if (opening.outcome != SameFileOpening::Outcome::Opened)
        return nullptr;
    // An exception leaving the worker's function would end the program, so a DbError becomes null
    // like the other failures.
    try {
        std::optional<StoredChoices> choices =
            StoredChoices::read(opening.database.get(), cancelled);
        return choices ? std::make_shared<StoredChoices>(std::move(*choices)) : nullptr;
    } catch (const DbError&) {
        return nullptr;
    }
}

} // namespace

ChoiceCache::ChoiceCache(Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
}

ChoiceCache::~ChoiceCache()
{
    // Set before the wait so that the reading can stop early. The wait is needed because the
    // worker still uses this object.
    m_cancelled = true;
    if (m_reader) {
        m_reader->wait();
        delete m_reader;
    }
}

std::optional<QStringList> ChoiceCache::texts(ChoiceList list)
{
    if (!m_choices)
        return std::nullopt;
    if (FileState::of(m_connection) != m_state) {
        m_choices.reset();
        return std::nullopt;
    }
    return m_choices->texts(list);
}

void ChoiceCache::follow(const WrittenRequest& written, qint64 changesBefore)
{
    if (!m_choices)
        return;
    const qint64 changesNow = sqlite3_total_changes64(m_connection.handle());
    // Exactly one more change may have happened: with 41 before the write, the lists must stand at
    // 41 and the count now be 42. At 43 another row changed too, and the lists are dropped.
    if (m_state.ownChanges != changesBefore || changesNow != changesBefore + 1) {
        m_choices.reset();
        return;
    }
    m_choices->follow(written);
    m_state.ownChanges = changesNow;
}

// Lists that are no longer those of the file are dropped and read again. Looks at the file
// without waiting for a program that holds it: the lists are read another time then.
void ChoiceCache::readInBackground()
{
    if (m_reader || !m_connection.isOpen())
        return;
    // Taken before the reading starts, so a change made while it runs leaves the lists with an
    // older state and texts() drops them.
    FileState state;
    try {
        const NoBusyWait noWait(m_connection.handle());
        state = FileState::of(m_connection);
    } catch (const DbError&) {
        return;
    }
    if (m_choices && state == m_state)
        return;
    m_choices.reset();
    const std::optional<FileIdentity> file = openFileIdentity(m_connection.handle());
    if (!file)
        return;
    const QByteArray fileName(sqlite3_db_filename(m_connection.handle(), "main"));
    m_cancelled = false;
    m_reader = QThread::create([this, fileName, file = *file, state] {
        std::shared_ptr<StoredChoices> choices = readChoices(fileName, file, m_cancelled);
        QMetaObject::invokeMethod(
            this, [this, choices, state] { choicesRead(choices, state); }, Qt::QueuedConnection);
    });
    m_reader->start();
}

void ChoiceCache::choicesRead(std::shared_ptr<StoredChoices> choices, FileState state)
{
    // The queued call can arrive before the thread has quite ended, and a running QThread must not
    // be deleted.
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    if (!choices)
        return;
    m_choices = std::move(choices);
    m_state = state;
    // Sent last, so that a slot calling texts() finds both the lists and their state.
    Q_EMIT ready();
}
