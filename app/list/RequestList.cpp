#include "app/list/RequestList.h"

#include "app/list/RequestListModel.h"
#include "common/Dialogs.h"
#include "store/RequestStore.h"
#include "store/StoreRefusal.h"

#include <QApplication>

namespace {

// Several changes told at once, a delete and an add say, are listed once. The wait starts at the
// first and later ones never put it off, so a steady stream of changes shows as it goes on.
constexpr int FollowOtherDesksAfterMs = 100;

} // namespace

RequestList::RequestList(RequestStore& store, RequestListModel& requests, QTableView& grid,
                         QObject* parent)
    : QObject(parent), m_store(store), m_requests(requests), m_cursor(grid, requests)
{
    connect(&m_store, &RequestStore::wholeListReady, this, &RequestList::showWholeList);
    followOtherDesks();
}

// A server tells of every request another desk adds, changes or deletes: the list is read again
// with the cursor on its request, once no dialog is open, since one may be working on the list.
void RequestList::followOtherDesks()
{
    m_othersChanged.setSingleShot(true);
    m_othersChanged.setInterval(FollowOtherDesksAfterMs);
    connect(&m_store, &RequestStore::changedElsewhere, this, [this] {
        if (!m_othersChanged.isActive())
            m_othersChanged.start();
    });
    connect(&m_othersChanged, &QTimer::timeout, this, &RequestList::relistForOtherDesks);
}

void RequestList::relistForOtherDesks()
{
    if (QApplication::activeModalWidget()) {
        m_othersChanged.start();
        return;
    }
    try {
        m_cursor.relistKeepingRequest();
    } catch (const std::exception&) {
        // The list stays empty until the next change or keystroke; the title tells of a lost
        // connection.
    }
}

bool RequestList::list(const RequestFilter& filter)
{
    return listBy([this, &filter] { m_cursor.listAfresh(filter); });
}

bool RequestList::listNewestFirst(const RequestFilter& filter)
{
    return listBy([this, &filter] { m_cursor.listNewestFirst(filter); });
}

// A refusal of the store is told by the store once, not at every keystroke; the list stays empty
// until the store lists again.
bool RequestList::listBy(const std::function<void()>& listing)
{
    try {
        m_store.beginReading();
    } catch (const StoreRefused&) {
        // The listing meets it again, and leaves the list empty by the new filter.
    } catch (const std::exception&) {
        Dialogs::current().message(tr(" Не могу создать транзакцию"));
        return false;
    }
    try {
        listing();
        return true;
    } catch (const StoreRefused&) {
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return false;
    }
}

// The whole list takes the place of the newest requests once the search index can give it, or
// once it is known that it will not.
void RequestList::showWholeList()
{
    if (m_requests.showsNewestOnly())
        refresh();
}

bool RequestList::refresh()
{
    if (!m_requests.isListed())
        return false;
    try {
        m_cursor.relistKeepingRequest();
        return true;
    } catch (const StoreRefused&) {
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка обновления списка!"));
        return false;
    }
}

const ListOrder& RequestList::order() const
{
    return m_requests.order();
}

bool RequestList::sortBy(const ListOrder& order)
{
    const bool changed = order != m_requests.order();
    m_requests.setOrder(order);
    Q_EMIT orderChanged(order);
    return !changed || refresh();
}
