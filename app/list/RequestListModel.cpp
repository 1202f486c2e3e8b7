#include "app/list/RequestListModel.h"

#include "store/DbError.h"
#include "store/RequestStore.h"
#include "store/Schema.h"
#include "store/values/VisibleText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A cell never shows more than this: the grid lays out every text it draws, and a text of
// megabytes would stall every paint. The value itself stays whole for the editor and copies.
constexpr qsizetype LongestShownText = 1000;
// How soon rows left unread because another program held the file are asked for again.
constexpr int RereadAfterMs = 250;
// A screenful many times over: the user sees the newest requests and can move among them.
constexpr int NewestRequestsShownFirst = 1000;

QString shownText(const QString& text)
{
    return visibleText(text.size() > LongestShownText ? text.left(LongestShownText) : text);
}

} // namespace

RequestListModel::RequestListModel(RequestStore& store, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_columns(std::move(columns))
{
    mapColumnsToFields();
    m_rereadTimer.setSingleShot(true);
    m_rereadTimer.setInterval(RereadAfterMs);
    connect(&m_rereadTimer, &QTimer::timeout, this, &RequestListModel::repaintRowsLeftUnread);
}

void RequestListModel::list(const RequestFilter& filter)
{
    m_filter = filter;
    relist();
}

void RequestListModel::listNewestFirst(const RequestFilter& filter)
{
    m_filter = filter;
    clear();
    std::optional<ListedRequests> newest =
        m_store.newestRequests(m_filter, m_order, NewestRequestsShownFirst);
    if (!newest) {
        relist();
        return;
    }
    show(std::move(*newest), true);
    m_newestOnly = true;
}

// The old rows go before the new ones are read, so that a failure leaves no list behind.
void RequestListModel::relist()
{
    clear();
    show(m_store.list(m_filter, m_order), true);
}

void RequestListModel::clear()
{
    show(ListedRequests(), false);
}

void RequestListModel::show(ListedRequests list, bool listed)
{
    beginResetModel();
    m_list = std::move(list);
    m_listed = listed;
    m_newestOnly = false;
    m_markedRow = -1;
    mapColumnsToFields();
    endResetModel();
}

FieldValue RequestListModel::value(int row, const QString& column) const
{
    if (!m_listed)
        throw RowReadError(QStringLiteral("The list has not been read"));
    const int field = m_list.column(column);
    if (field < 0 || row < 0 || row >= m_list.count())
        return {};
    return m_list.value(row, field);
}

ListedRequest RequestListModel::listedRequest(int row) const
{
    return ::listedRequest(m_list, row);
}

void RequestListModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapColumnsToFields();
    endResetModel();
}

void RequestListModel::setColumn(int index, const GridColumn& column)
{
    m_columns[index] = column;
    mapColumnsToFields();
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    if (rowCount() > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void RequestListModel::mapColumnsToFields()
{
    m_fieldOfColumn.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fieldOfColumn.append(m_list.column(column.fieldName));
}

// The row indicator at the left points at the grid's current row.
void RequestListModel::markRow(int row)
{
    const int previous = std::exchange(m_markedRow, row);
    if (previous == row)
        return;
    if (previous >= 0 && previous < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    if (m_markedRow >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, m_markedRow, m_markedRow);
}

int RequestListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.count();
}

int RequestListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// A status that is not a whole number has no colour.
QVariant RequestListModel::statusOf(int row) const
{
    const int statusField = m_list.column(Schema::Status);
    if (statusField < 0)
        return {};
    const std::optional<qint64> status = shownValue(row, statusField).wholeNumber();
    return status ? QVariant(*status) : QVariant();
}

FieldValue RequestListModel::shownValue(int row, int field) const
{
    const FieldValue value = m_list.valueWithoutWaiting(row, field);
    if (m_list.takeRowsLeftUnread() && !m_rereadTimer.isActive())
        m_rereadTimer.start();
    return value;
}

void RequestListModel::repaintRowsLeftUnread()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant RequestListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == StatusRole)
        return statusOf(index.row());
    const int field = m_fieldOfColumn.value(index.column(), -1);
    if (field < 0)
        return {};
    const FieldValue value = shownValue(index.row(), field);
    if (role == Qt::DisplayRole)
        return shownText(value.asString());
    if (role == Qt::TextAlignmentRole) {
        const bool numeric = value.type == FieldType::Integer || value.type == FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant RequestListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return shownText(m_columns.value(section).title);
    return section == m_markedRow ? u"▶"_s : QString();
}
