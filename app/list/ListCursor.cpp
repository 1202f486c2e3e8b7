#include "app/list/ListCursor.h"

#include "app/list/RequestListModel.h"

#include <QTableView>

#include <algorithm>

ListCursor::ListCursor(QTableView& grid, RequestListModel& model) : m_grid(grid), m_model(model) {}

int ListCursor::row() const
{
    return m_grid.currentIndex().row();
}

void ListCursor::moveTo(int row)
{
    const int rows = m_model.rowCount();
    if (rows == 0)
        return;
    const int column = std::max(m_grid.currentIndex().column(), 0);
    const QModelIndex current = m_model.index(std::clamp(row, 0, rows - 1), column);
    m_grid.setCurrentIndex(current);
    m_grid.scrollTo(current);
}

void ListCursor::moveToLastRow()
{
    moveTo(m_model.rowCount() - 1);
}

void ListCursor::listAfresh(const RequestFilter& filter)
{
    m_model.list(filter);
    moveTo(0);
}

void ListCursor::listNewestFirst(const RequestFilter& filter)
{
    m_model.listNewestFirst(filter);
    moveToLastRow();
}

void ListCursor::relistAtFirstRow()
{
    m_model.relist();
    moveTo(0);
}

// In the stored order an added request is the last one.
void ListCursor::relistAfterAdd(qint64 key)
{
    m_model.relist();
    const int added = m_model.rowOf(key);
    moveTo(added >= 0 ? added : m_model.rowCount() - 1);
}

std::optional<qint64> ListCursor::currentKey() const
{
    const int place = row();
    return place >= 0 ? std::optional(m_model.key(place)) : std::nullopt;
}

// The request keeps its place when it still holds it; otherwise the cursor follows it, and goes
// to the last row when it has left the list or there was none.
int ListCursor::rowKeeping(std::optional<qint64> key, int place) const
{
    const bool stillInPlace = key && place < m_model.rowCount() && m_model.key(place) == *key;
    const int found = stillInPlace ? place : key ? m_model.rowOf(*key) : -1;
    return found >= 0 ? found : m_model.rowCount() - 1;
}

void ListCursor::relistKeepingRequest()
{
    const int place = row();
    const std::optional<qint64> key = currentKey();
    m_model.relist();
    moveTo(rowKeeping(key, place));
}

// A sorted list moves an edited request to the place of its new values.
void ListCursor::relistAfterEdit()
{
    const int place = row();
    const std::optional<qint64> key = currentKey();
    m_model.relist();
    const int edited = key ? m_model.rowOf(*key) : -1;
    moveTo(edited >= 0 ? edited : std::max(place - 1, 0));
}

void ListCursor::relistInPlace()
{
    const int place = row();
    m_model.relist();
    moveTo(place);
}

void ListCursor::relistOnRequest(qint64 key)
{
    const int rowBefore = m_model.rowOf(key);
    const int place = row();
    const std::optional<qint64> current = currentKey();
    m_model.relist();
    const int rowNow = m_model.rowOf(key);
    moveTo(rowNow >= 0 ? rowNow : rowBefore >= 0 ? rowBefore : rowKeeping(current, place));
}
