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
        m_changedWhileReading = true;
    if (m_lists)
        m_lists->follow(written);
}

void ChoiceCache::drop()
{
    if (isReading())
        m_changedWhileReading = true;
    m_lists.reset();
}

void ChoiceCache::read(Reader reader)
{
    if (isReading())
        return;
    m_lists.reset();
    m_changedWhileReading = false;
    m_reading.start(std::move(reader),
                    [this](std::optional<ChoiceLists> lists) { listsRead(std::move(lists)); });
}

void ChoiceCache::listsRead(std::optional<ChoiceLists> lists)
{
    if (!lists || std::exchange(m_changedWhileReading, false))
        return;
    m_lists = std::move(lists);
    Q_EMIT ready();
}
