#include "store/search/SearchIndex.h"

#include "store/search/LikeMatching.h"
#include "store/values/PartNumberSpelling.h"

#include <algorithm>
#include <numeric>

namespace {

// The part number comes first among the statement's conditions.
constexpr int PartNumberIndex = 0;

} // namespace

SearchIndex::SearchIndex(SearchLimits limits) : m_rowLimit(limits.rows)
{
    for (SearchColumn& column : m_columns)
        column.setTextLimit(limits.textBytes);
}

void SearchIndex::appendRow(qint64 key, const IndexedRow& row)
{
    if (rowCount() > 0 && key <= m_rowIds->at(rowCount() - 1))
        m_inKeyOrder = false;
    setRow(rowCount(), row, true);
    ownRowIds().insert(rowCount(), key);
}

void SearchIndex::finishReading()
{
    if (!m_inKeyOrder)
        putInKeyOrder();
    for (SearchColumn& column : m_columns)
        column.finishBuilding();
    m_rowIds->squeeze();
}

// Requests read in another order are put in key order, which the list statement lists them in.
void SearchIndex::putInKeyOrder()
{
    const RowIdList& keys = *m_rowIds;
    std::vector<quint32> order(static_cast<size_t>(rowCount()));
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&keys](quint32 one, quint32 other) { return keys.at(one) < keys.at(other); });
    auto sorted = std::make_shared<RowIdList>();
    for (const quint32 position : order) {
        const qint64 key = keys.at(position);
        if (sorted->size() > 0 && sorted->at(sorted->size() - 1) == key)
            throw ShapeError();
        sorted->insert(sorted->size(), key);
    }
    for (SearchColumn& column : m_columns)
        column.reorderRows(order);
    m_rowIds = std::move(sorted);
    m_inKeyOrder = true;
}

void SearchIndex::putRow(qint64 key, const IndexedRow& row)
{
    const qsizetype position = m_rowIds->lowerBound(key);
    const bool listed = position < rowCount() && m_rowIds->at(position) == key;
    setRow(position, row, !listed);
    if (!listed)
        ownRowIds().insert(position, key);
}

void SearchIndex::removeRow(qint64 key)
{
    const qsizetype position = m_rowIds->lowerBound(key);
    if (position == rowCount() || m_rowIds->at(position) != key)
        return;
    ownRowIds().remove(position);
    for (SearchColumn& column : m_columns)
        column.removeRow(position);
}

// The values of the row at the position, inserted there or in place of the row held there. A
// failure leaves every row as it was.
void SearchIndex::setRow(qsizetype position, const IndexedRow& row, bool isNew)
{
    if (isNew && rowCount() >= m_rowLimit)
        throw SearchLimitError();
    std::array<quint32, ColumnCount> values;
    for (int index = 0; index < ColumnCount; ++index)
        values[size_t(index)] = searchedValue(index, row[size_t(index)]);
    for (int index = 0; index < ColumnCount; ++index) {
        SearchColumn& column = m_columns[size_t(index)];
        if (isNew)
            column.insertRow(position, values[size_t(index)]);
        else
            column.setRow(position, values[size_t(index)]);
    }
}

// What LIKE compares of a value; one that never matches is kept as NULL is.
quint32 SearchIndex::searchedValue(int index, const LikeValue& value)
{
    if (index == PartNumberIndex)
        return partNumberValue(value);
    if (value.kind == LikeValue::Kind::Null ||
        (value.kind == LikeValue::Kind::Blob && !LikeMatching::matchesBlobs()))
        return SearchColumn::Null;
    return m_columns[size_t(index)].addText(value.bytes);
}

// What the statement's part-number condition compares: replace() reads every value but NULL as
// text, a blob too, and gives it back respelt.
quint32 SearchIndex::partNumberValue(const LikeValue& value)
{
    if (value.kind == LikeValue::Kind::Null)
        return SearchColumn::Null;
    PartNumberSpelling::setComparedBytes(value.bytes, m_partNumber);
    return m_columns[PartNumberIndex].addText(m_partNumber);
}

qsizetype SearchIndex::textCount() const
{
    qsizetype texts = 0;
    for (const SearchColumn& column : m_columns)
        texts += column.valueCount() - 1;
    return texts;
}

RowIdList& SearchIndex::ownRowIds()
{
    if (m_rowIds.use_count() > 1)
        m_rowIds = std::make_shared<RowIdList>(*m_rowIds);
    return *m_rowIds;
}

std::vector<quint32> SearchIndex::positionsMatching(const Patterns& patterns) const
{
    const qsizetype rows = rowCount();
    ValueBits listed(rows);
    listed.setAll();
    for (int index = 0; index < ColumnCount; ++index) {
        const SearchColumn& column = m_columns[size_t(index)];
        const QByteArray& pattern = patterns[size_t(index)];
        if (column.hasNulls() || !LikeMatching::matchesEveryText(pattern))
            column.keepRowsWith(column.valuesMatching(pattern), listed);
    }
    return listed.setBelow(quint32(rows));
}
