// The grid's current request, and the rules that place it whenever the list is read again: the
// first row for a new filter and after a delete, the last row at start, the added request after
// an add (the last row when the filter leaves it out), the same request after a refresh, and after
// an edit the edited request, or the row before its old one when it has left the list. After an
// undo, the request it put back, or the row of the request it took away. A failed write leaves it
// where it was.
#pragma once

#include "store/RequestFilter.h"

#include <optional>

class QTableView;
class RequestListModel;

class ListCursor
{
public:
    ListCursor(QTableView& grid, RequestListModel& model);

    // The current row, from 0; -1 when there is none.
    int row() const;
    // Moves to the row, or the nearest one the list has; nothing on an empty list.
    void moveTo(int row);
    // Where a new request appears, and where the user starts.
    void moveToLastRow();

    // Each reads the list again and places the cursor by its rule. Each throws DbError; the list
    // is empty then.
    void listAfresh(const RequestFilter& filter);
    // The newest requests first, on the last row (RequestListModel::listNewestFirst).
    void listNewestFirst(const RequestFilter& filter);
    void relistAtFirstRow();
    void relistAfterAdd(qint64 key);
    void relistKeepingRequest();
    void relistAfterEdit();
    void relistInPlace();
    // On the request when it is listed; otherwise on the row it had, when it was listed before,
    // or else on the same request as before.
    void relistOnRequest(qint64 key);

private:
    std::optional<qint64> currentKey() const;
    // The row of the request that was current at the place, or the last row when it is gone.
    int rowKeeping(std::optional<qint64> key, int place) const;

    QTableView& m_grid;
    RequestListModel& m_model;
};
