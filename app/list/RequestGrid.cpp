#include "app/list/RequestGrid.h"

#include "app/list/ColumnMenu.h"
#include "app/list/GridColumns.h"
#include "app/list/RequestListModel.h"
#include "common/Placement.h"
#include "store/Schema.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

RequestGrid::RequestGrid(RequestListModel& requests, QWidget* parent)
    : QTableView(parent), m_requests(requests)
{
    setModel(&m_requests);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    // The current row keeps its colour while the focus is elsewhere, in a filter for instance.
    QPalette shown = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        shown.setColor(QPalette::Inactive, role, shown.color(QPalette::Active, role));
    setPalette(shown);
    setUpColumns();
    setUpSorting();
    setUpColumnMenu();
    buildEmptyListHint();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, &m_requests,
            [this](const QModelIndex& current) { m_requests.markRow(current.row()); });
}

void RequestGrid::setUpColumns()
{
    const QList<GridColumn>& columns = m_requests.columns();
    for (int column = 0; column < columns.size(); ++column) {
        setColumnWidth(column, columns[column].width);
        setColumnHidden(column, !columns[column].visible);
    }
}

// The header cycles a column's arrow through up, down and none, and the list follows it.
void RequestGrid::setUpSorting()
{
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &RequestGrid::sortByTitle);
}

void RequestGrid::setUpColumnMenu()
{
    m_columnMenu = new ColumnMenu(*this);
    QHeaderView* header = horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, m_columnMenu,
            [this, header](const QPoint& at) {
                m_columnMenu->popUpAt(header->viewport()->mapToGlobal(at));
            });
}

void RequestGrid::sortByTitle(int column, Qt::SortOrder order)
{
    ListOrder listOrder;
    if (column >= 0 && column < m_requests.columns().size())
        listOrder = {m_requests.columns().at(column).fieldName, order == Qt::DescendingOrder};
    Q_EMIT sortRequested(listOrder);
}

void RequestGrid::showSortIndicator(const ListOrder& order)
{
    const QList<GridColumn>& columns = m_requests.columns();
    int sorted = -1;
    for (int column = 0; column < columns.size() && sorted < 0 && !order.isStored(); ++column) {
        if (columns[column].fieldName == order.column)
            sorted = column;
    }
    const QSignalBlocker quiet(horizontalHeader());
    horizontalHeader()->setSortIndicator(sorted, order.descending ? Qt::DescendingOrder
                                                                  : Qt::AscendingOrder);
}

// Over the rows' area and passing every click through, so that a double click and the context menu
// work on an empty list as on a full one. It lies on the grid rather than in the rows' area, which
// moves its children as it scrolls.
void RequestGrid::buildEmptyListHint()
{
    m_emptyListHint = named(new QLabel(tr("Список пуст. Чтобы добавить запрос, нажмите Insert или "
                                          "выберите «Запрос → Добавить»."),
                                       this),
                            u"emptyListHint"_s);
    m_emptyListHint->setAlignment(Qt::AlignCenter);
    m_emptyListHint->setWordWrap(true);
    m_emptyListHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyListHint->hide();
    // The list changes its rows only by a reset.
    connect(&m_requests, &QAbstractItemModel::modelReset, this,
            &RequestGrid::showEmptyListHintWhenEmpty);
}

// A list that could not be read is no empty list: there may be requests the user cannot see.
void RequestGrid::showEmptyListHintWhenEmpty()
{
    m_emptyListHint->setVisible(m_requests.isListed() && m_requests.rowCount() == 0);
}

bool RequestGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        m_emptyListHint->setGeometry(viewport()->geometry());
    return QTableView::viewportEvent(event);
}

QList<ExportColumn> RequestGrid::exportedColumns() const
{
    const QHeaderView* header = horizontalHeader();
    QList<ExportColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        columns.append({columnTitle(logical), m_requests.columns().at(logical).fieldName,
                        columnWidth(logical)});
    }
    return columns;
}

QString RequestGrid::columnTitle(int column) const
{
    const GridColumn& shown = m_requests.columns().at(column);
    const bool status = shown.fieldName == Schema::Status && shown.title.isEmpty();
    return status ? tr("Статус") : shown.title;
}

// The status column is designed hidden and without a width: shown, it takes a new column's.
void RequestGrid::setColumnShown(int column, bool shown)
{
    if (!shown) {
        GridColumn kept = m_requests.columns().at(column);
        kept.width = columnWidth(column);
        m_requests.setColumn(column, kept);
    }
    setColumnHidden(column, !shown);
    if (shown && columnWidth(column) <= 0)
        setColumnWidth(column, GridColumn().width);
}

void RequestGrid::keyboardSearch(const QString&) {}

void RequestGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    Q_EMIT editRequested();
}
