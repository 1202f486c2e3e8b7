// The request grid: a table view over the listed requests, its current row the current request. It
// lists the requests by a filter and lists them again after a change, saying so when the file
// cannot be read. A click on a column's title sorts the list by that column, up, then down, then
// back to the stored order. A list read without rows shows how to add the first request.
#pragma once

#include "app/ListExport.h"
#include "store/ListOrder.h"
#include "store/RequestFilter.h"

#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

class ListCursor;
class QLabel;
class RequestListModel;
class RequestStore;

class RequestGrid : public QTableView
{
    Q_OBJECT

public:
    explicit RequestGrid(RequestStore& store, QWidget* parent = nullptr);
    ~RequestGrid() override;

    RequestListModel& requests() const { return *m_requests; }
    ListCursor& cursor() const { return *m_cursor; }

    // Lists the requests the filter lets through, the cursor on the first; false after a failure
    // it reported.
    bool list(const RequestFilter& filter);
    // The same, showing at first only the newest requests of a long table with the cursor on the
    // last, as at start: the whole list follows once the search index can give it.
    bool listNewestFirst(const RequestFilter& filter);
    // Lists again by the last filter, the cursor on the same request; false when there is no list
    // to refresh, or after a failure it reported.
    bool refresh();

    const ListOrder& listOrder() const;
    // Lists the requests again in the order, unless they are listed so, the cursor staying on its
    // request; a list that failed takes the order when it is next read. False after a failure it
    // reported.
    bool sortBy(const ListOrder& order);

    // The columns the user sees, in their order; the hidden ones, the status among them, are left
    // out.
    QList<ExportColumn> exportedColumns() const;

    // Typing letters would jump to a row whose text begins with them, and the next command would
    // act on another request than the one the user chose: letters move nothing.
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    // A double click asks to edit the current request, also on an empty grid.
    void editRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool listBy(const std::function<void()>& listing);
    void followOtherDesks();
    void showWholeList();
    void setUpColumns();
    void setUpSorting();
    void sortByTitle(int column, Qt::SortOrder order);
    void showSortIndicator();
    void buildEmptyListHint();
    void showEmptyListHintWhenEmpty();

    RequestStore& m_store;
    QTimer m_othersChanged;
    RequestListModel* m_requests;
    std::unique_ptr<ListCursor> m_cursor;
    QLabel* m_emptyListHint;
};
