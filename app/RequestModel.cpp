/*
 * Presents a query's records as table rows and its chosen fields as columns. The columns name
 * their fields, and a map of field numbers, rebuilt whenever the columns change or the query
 * resets, lets a cell find its value quickly. Values are read while the view paints; if rows were
 * left unread, a timer later announces the whole table as changed, and the repaint reads them
 * again. The query's cursor decides which row carries the mark in the vertical header.
 */
#include "app/RequestModel.h"

#include "store/Query.h"
#include "store/Schema.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A cell never shows more than this: the grid lays out every text it draws, and a text of
// megabytes would stall every paint. The value itself stays whole for the editor and copies.
constexpr qsizetype LongestShownText = 1000;
// How soon rows left unread because another program held the file are asked for again.
constexpr int RereadAfterMs = 250;

// Counts UTF-16 units: a text of 1000 is shown whole, one of 1001 loses its last.
QString shownText(const QString& text)
{
    return text.size() > LongestShownText ? text.left(LongestShownText) : text;
}

} // namespace

RequestModel::RequestModel(Query& query, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_query(query), m_columns(std::move(columns))
{
    // The two signals must come as a pair, because views may not read the model between the start
    // and the end of a reset.
    connect(&m_query, &Query::aboutToReset, this, &RequestModel::beginResetModel);
    connect(&m_query, &Query::reset, this, [this] {
        // The query may come back with other fields, so the map is rebuilt before endResetModel()
        // lets the views read again.
        mapColumnsToFields();
        // Records count from 1 and rows from 0: record 1 is row 0, and a record number of 0 gives
        // -1, no marked row.
        m_markedRow = m_query.recNo() - 1;
        endResetModel();
    });
    connect(&m_query, &Query::cursorMoved, this, &RequestModel::markCurrentRow);
    mapColumnsToFields();
    m_rereadTimer.setSingleShot(true);
    m_rereadTimer.setInterval(RereadAfterMs);
    connect(&m_rereadTimer, &QTimer::timeout, this, &RequestModel::repaintRowsLeftUnread);
}

// A full reset, since the number of columns may change as well as their contents.
void RequestModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapColumnsToFields();
    endResetModel();
}

// The index must be that of an existing column. The field name may differ from the old one, so the
// map is rebuilt before the views are told to read the column again.
void RequestModel::setColumn(int index, const GridColumn& column)
{
    m_columns[index] = column;
    mapColumnsToFields();
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    // Without rows there is no last cell to name in the signal.
    if (rowCount() > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void RequestModel::mapColumnsToFields()
{
    m_fieldOfColumn.clear();
    // One entry per column in the same order; a negative number stands for a field the query
    // lacks, and data() leaves such a cell empty.
    for (const GridColumn& column : std::as_const(m_columns))
        m_fieldOfColumn.append(m_query.fieldIndex(column.fieldName));
}

// The row indicator at the left points at the query's current row.
void RequestModel::markCurrentRow()
{
    // Both the row left and the row reached need repainting, or the old mark would stay on the
    // screen. The old row is checked against the count because the list may have become shorter.
    const int previous = m_markedRow;
    m_markedRow = m_query.recNo() - 1;
    if (previous >= 0 && previous < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    if (m_markedRow >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, m_markedRow, m_markedRow);
}

int RequestModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_query.recordCount();
}

int RequestModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// A status that is not a whole number has no colour.
QVariant RequestModel::statusOf(int row) const
{
    // Looked up by field name and not through the columns, so the code is found even when no
    // column shows it.
    const int statusField = m_query.fieldIndex(Schema::Status);
    if (statusField < 0)
        return {};
    const std::optional<qint64> status = shownValue(row, statusField).wholeNumber();
    return status ? QVariant(*status) : QVariant();
}

FieldValue RequestModel::shownValue(int row, int field) const
{
    const FieldValue value = m_query.valueWithoutWaiting(row, field);
    // A timer already running is not started again, so many unread cells in one paint lead to a
    // single repaint and do not keep pushing it back.
    if (m_query.takeRowsLeftUnread() && !m_rereadTimer.isActive())
        m_rereadTimer.start();
    return value;
}

// Nothing is read here: the views ask for the cells they show, and if those are still unread,
// shownValue() starts the timer once more.
void RequestModel::repaintRowsLeftUnread()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant RequestModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == StatusRole)
        return statusOf(index.row());
    // The default of -1 also covers a column number beyond the map.
    const int field = m_fieldOfColumn.value(index.column(), -1);
    if (field < 0)
        return {};
    const FieldValue value = shownValue(index.row(), field);
    if (role == Qt::DisplayRole)
        return shownText(value.asString());
    if (role == Qt::TextAlignmentRole) {
        // Goes by the type of the value in this cell, not of the column, so numbers stand at the
        // right and other values at the left.
        const bool numeric = value.type == FieldType::Integer || value.type == FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant RequestModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // A section beyond the columns gives a default column instead of reading outside the list.
    if (orientation == Qt::Horizontal)
        return shownText(m_columns.value(section).title);
    return section == m_markedRow ? u"▶"_s : QString();
}
