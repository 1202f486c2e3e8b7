// The request table's search columns held in memory: the key of every request in the table's
// order (the file's rowid), and for each its four search keys and its status, each as the list
// statement compares it (the part number respelt). The list's five patterns are
// decided here with exactly the list statement's result, in a few milliseconds for a million
// requests.
#pragma once

#include "store/search/IndexedRow.h"
#include "store/search/RowIdList.h"
#include "store/search/SearchColumn.h"
#include "store/search/SearchLimits.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <memory>
#include <vector>

class SearchIndex
{
public:
    // The searched columns in the order of the list statement's conditions.
    static constexpr int ColumnCount = std::tuple_size_v<IndexedRow>;
    using Patterns = std::array<QByteArray, ColumnCount>;

    explicit SearchIndex(SearchLimits limits = SearchLimits());

    // While the table is read: one more request, in any order, though one read in key order
    // costs no sorting. Throws SearchLimitError when the table is past the limits.
    void appendRow(qint64 key, const IndexedRow& row);
    // Ends the reading, with the requests put in key order. Throws ShapeError when two have the
    // same key.
    void finishReading();

    // Once read, the request of that key as it now is, added or updated, or deleted. Throws
    // SearchLimitError when the change takes the table past the limits.
    void putRow(qint64 key, const IndexedRow& row);
    void removeRow(qint64 key);

    qsizetype rowCount() const { return m_rowIds->size(); }
    // How many distinct texts the columns hold together.
    qsizetype textCount() const;
    // The rowids of the requests, shared with the lists made from them; a change of the table
    // makes a new copy, so a list keeps its own.
    std::shared_ptr<const RowIdList> rowIds() const { return m_rowIds; }

    // The positions in rowIds() of the requests the list statement lists for these patterns,
    // in its order.
    std::vector<quint32> positionsMatching(const Patterns& patterns) const;

private:
    void putInKeyOrder();
    void setRow(qsizetype position, const IndexedRow& row, bool isNew);
    quint32 searchedValue(int index, const LikeValue& value);
    quint32 partNumberValue(const LikeValue& value);
    RowIdList& ownRowIds();

    qsizetype m_rowLimit;
    std::shared_ptr<RowIdList> m_rowIds = std::make_shared<RowIdList>();
    std::array<SearchColumn, ColumnCount> m_columns;
    // While reading: whether every key so far came after the one before.
    bool m_inKeyOrder = true;
    // The part number being read, respelt; kept to save an allocation a row.
    QByteArray m_partNumber;
};

// The table is not of the shape the index needs: two requests have the same key, or in the file
// a request's key is not its rowid.
struct ShapeError {
};
