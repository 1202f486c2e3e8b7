/*
 * Holds lists read on a worker and matches them to later changes. read() clears the record of
 * changes, the follow methods and drop() add to it while the reading runs, and listsRead() goes by
 * it to keep or discard the result.
 */
#include "store/choices/ChoiceCache.h"

ChoiceCache::ChoiceCache(QObject* parent) : QObject(parent) {}

std::optional<QStringList> ChoiceCache::texts(ChoiceList list)
{
    if (!m_lists)
        return std::nullopt;
    if (!heldListsAreCurrent()) {
        m_lists.reset();
        return std::nullopt;
    }
    return m_lists->texts(list);
}

void ChoiceCache::followWrite(const WrittenRequest& written)
{
    if (isReading())
        m_changedWhileReading.append(written.key);
    if (m_lists)
        m_lists->follow(written);
}

void ChoiceCache::followRequest(qint64 key, const std::optional<ChoiceValues>& values)
{
    if (isReading())
        m_changedWhileReading.append(key);
    if (m_lists)
        m_lists->followRequest(key, values);
}

void ChoiceCache::drop()
{
    if (isReading())
        m_droppedWhileReading = true;
    m_lists.reset();
}

bool ChoiceCache::readAgain(const QList<qint64>&)
{
    return false;
}

void ChoiceCache::read(Reader reader)
{
    // A reading already under way is not restarted, and the new reader is discarded.
    if (isReading())
        return;
    m_lists.reset();
    m_changedWhileReading.clear();
    m_droppedWhileReading = false;
    m_reading.start(std::move(reader),
                    [this](std::optional<ChoiceLists> lists) { listsRead(std::move(lists)); });
}

void ChoiceCache::listsRead(std::optional<ChoiceLists> lists)
{
    const QList<qint64> changed = std::exchange(m_changedWhileReading, {});
    if (!lists || std::exchange(m_droppedWhileReading, false))
        return;
    if (!changed.isEmpty() && !readAgain(changed))
        return;
    m_lists = std::move(lists);
    // Emitted once the lists are in place, so that a slot calling texts() can already get them.
    Q_EMIT ready();
}
