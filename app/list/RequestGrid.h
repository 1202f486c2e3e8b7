// The request grid: a table view over the listed requests, its current row the current request.
// A click on a column's title asks to sort the list by that column, up, then down, then back to
// the stored order, and the title's arrow shows the order the list is in. A right click on a title
// opens the menu that hides and shows columns. A list read without rows shows how to add the first
// request.
#pragma once

#include "app/commands/ListExport.h"
#include "store/ListOrder.h"

#include <QTableView>

class ColumnMenu;
class QLabel;
class RequestListModel;

class RequestGrid : public QTableView
{
    Q_OBJECT

public:
    explicit RequestGrid(RequestListModel& requests, QWidget* parent = nullptr);

    // The columns the user sees, in their order; the hidden ones, the status among them, are left
    // out.
    QList<ExportColumn> exportedColumns() const;

    // The column's title as the user knows it; the status column has one though the settings give
    // it none.
    QString columnTitle(int column) const;
    // Hides the column, keeping the width it had for when it is shown again, or shows it.
    void setColumnShown(int column, bool shown);

    // The arrow on the title of the column the list is sorted by; none for the stored order.
    void showSortIndicator(const ListOrder& order);

    // Typing letters would jump to a row whose text begins with them, and the next command would
    // act on another request than the one the user chose: letters move nothing.
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    // A double click asks to edit the current request, also on an empty grid.
    void editRequested();
    // A click on a column's title asks for the list in that order.
    void sortRequested(const ListOrder& order);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setUpColumns();
    void setUpSorting();
    void setUpColumnMenu();
    void sortByTitle(int column, Qt::SortOrder order);
    void buildEmptyListHint();
    void showEmptyListHintWhenEmpty();

    RequestListModel& m_requests;
    QLabel* m_emptyListHint;
    ColumnMenu* m_columnMenu;
};
