// The list of requests the grid shows, run apart from the grid: it lists them by a filter, the
// newest first at start, lists them again after a change with the cursor on the same request,
// and sorts them by an order, saying so when the store cannot be read. It follows the store: the
// whole list after the newest requests, and another desk's changes once no dialog is open.
#pragma once

#include "app/list/ListCursor.h"
#include "store/ListOrder.h"
#include "store/RequestFilter.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QTableView;
class RequestListModel;
class RequestStore;

class RequestList : public QObject
{
    Q_OBJECT

public:
    // The cursor is the grid's current row over the requests.
    RequestList(RequestStore& store, RequestListModel& requests, QTableView& grid,
                QObject* parent = nullptr);

    RequestListModel& requests() const { return m_requests; }
    ListCursor& cursor() { return m_cursor; }

    // Lists the requests the filter lets through, the cursor on the first; false after a failure
    // it reported. A refusal the store tells itself (RequestStore::refused) leaves the list empty
    // and counts as no failure here.
    bool list(const RequestFilter& filter);
    // The same, showing at first only the newest requests of a long table with the cursor on the
    // last, as at start: the whole list follows once the search index can give it.
    bool listNewestFirst(const RequestFilter& filter);
    // Lists again by the last filter, the cursor on the same request; false when there is no list
    // to refresh, or after a failure it reported.
    bool refresh();

    const ListOrder& order() const;
    // Lists the requests again in the order, unless they are listed so, the cursor staying on its
    // request; a list that failed takes the order when it is next read. False after a failure it
    // reported.
    bool sortBy(const ListOrder& order);

Q_SIGNALS:
    // The order the list is in, or will be in once it is read, each time it is asked for one.
    void orderChanged(const ListOrder& order);

private:
    bool listBy(const std::function<void()>& listing);
    void followOtherDesks();
    void relistForOtherDesks();
    void showWholeList();

    RequestStore& m_store;
    RequestListModel& m_requests;
    ListCursor m_cursor;
    QTimer m_othersChanged;
};
