/*
 * Shows the requests in a table with one selected row and turns failures to read them into
 * messages. The model supplies rows and columns, while the cursor object does the listing and
 * decides which request is current afterwards. Listing first makes the store's transaction active
 * and then reads; refreshing repeats the listing on the same request. When the current row
 * changes, the model is told so that it can mark it.
 */
#include "app/RequestGrid.h"

#include "app/GridColumns.h"
#include "app/ListCursor.h"
#include "app/RequestListModel.h"
#include "common/Dialogs.h"
#include "store/RequestStore.h"
#include "store/Schema.h"

#include <QHeaderView>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

RequestGrid::RequestGrid(RequestStore& store, QWidget* parent)
    : QTableView(parent), m_store(store),
      m_requests(new RequestListModel(store, designedGridColumns(), this))
{
    m_requests->setObjectName(u"model"_s);
    setModel(m_requests);
    // The cursor is given the view and the model, so it is made once the two are joined.
    m_cursor = std::make_unique<ListCursor>(*this, *m_requests);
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
    // Row height follows the font: a font 16 high gives rows of 20.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    // The current row keeps its colour while the focus is elsewhere, in a filter for instance.
    QPalette shown = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        shown.setColor(QPalette::Inactive, role, shown.color(QPalette::Active, role));
    setPalette(shown);
    setUpColumns();
    // setModel() creates the selection model, so this connection must come after it. With no
    // current row the index is invalid and its row is -1, which is what markRow() then receives.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, m_requests,
            [this](const QModelIndex& current) { m_requests->markRow(current.row()); });
}

RequestGrid::~RequestGrid() = default;

// Goes by the model's own column numbers, which stay the same when the user drags a column
// elsewhere.
void RequestGrid::setUpColumns()
{
    const QList<GridColumn>& columns = m_requests->columns();
    for (int column = 0; column < columns.size(); ++column) {
        setColumnWidth(column, columns[column].width);
        setColumnHidden(column, !columns[column].visible);
    }
}

bool RequestGrid::list(const RequestFilter& filter)
{
    // Tried apart from the reading: if the transaction fails, the cursor is not touched and the
    // message names that cause.
    try {
        m_store.transaction.makeActive();
    } catch (const std::exception&) {
        Dialogs::current().message(tr(" Не могу создать транзакцию"));
        return false;
    }
    try {
        m_cursor->listAfresh(filter);
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return false;
    }
}

bool RequestGrid::refresh()
{
    // With nothing listed yet there is nothing to repeat, and false is returned without a message.
    if (!m_requests->isListed())
        return false;
    try {
        m_cursor->relistKeepingRequest();
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка обновления списка!"));
        return false;
    }
}

QList<ExportColumn> RequestGrid::exportedColumns() const
{
    const QHeaderView* header = horizontalHeader();
    QList<ExportColumn> columns;
    // Walks the columns as they stand on the screen and maps each place to its model column. If
    // column 2 was dragged to the front, place 0 gives column 2.
    for (int visual = 0; visual < header->count(); ++visual) {
        const GridColumn& column = m_requests->columns().at(header->logicalIndex(visual));
        // A status column without a title would be exported with a blank heading, so it gets one
        // here; a title of its own is kept.
        const bool status = column.fieldName == Schema::Status && column.title.isEmpty();
        columns.append({status ? tr("Статус") : column.title, column.fieldName});
    }
    return columns;
}

void RequestGrid::keyboardSearch(const QString&) {}

void RequestGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Other buttons keep the table's usual handling. The left one skips it, so the view's own
    // doubleClicked signal is not sent.
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    Q_EMIT editRequested();
}
