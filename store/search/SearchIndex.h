// The request table's search columns held in memory: the rowid of every request in the table's
// order, and for each its four search keys and its status, each as the list statement compares
// it (the part number's without its separators). The list's five patterns are decided here with
// exactly the list statement's result, in a few milliseconds for a million requests.
#pragma once

#include "store/search/RowIdList.h"
#include "store/search/SearchColumn.h"
#include "store/search/SearchLimits.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SearchIndex
{
public:
    // The searched columns in the order of the list statement's conditions.
    static constexpr int ColumnCount = 5;
    using Patterns = std::array<QByteArray, ColumnCount>;

    explicit SearchIndex(SearchLimits limits = SearchLimits());

    // Reads every request of the table, a slice at a time so that no lock on the file is held
    // for long. Throws DbError when the file cannot be read, ShapeError when a request's key is
    // not its rowid, and SearchLimitError when the table is past the limits; gives up,
    // returning false, when `cancelled` is set.
    bool read(sqlite3* database, const std::atomic_bool& cancelled);
    // The same for a table read in parts, each from a database of its own whose rowids all come
    // after the part before; finishReading() ends the reading.
    bool append(sqlite3* database, const std::atomic_bool& cancelled);
    void finishReading();

    // Reads one request again by its rowid after the program changed it: updated, inserted or
    // deleted. Throws DbError when it cannot be read, and SearchLimitError when the change
    // takes the table past the limits.
    void reread(sqlite3* database, qint64 rowid);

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
    void putRow(sqlite3_stmt* statement, qsizetype position, bool isNew);
    static quint32 searchedValue(SearchColumn& column, sqlite3_stmt* statement, int field);
    static quint32 partNumberValue(SearchColumn& column, sqlite3_stmt* statement, int field);
    RowIdList& ownRowIds();

    qsizetype m_rowLimit;
    std::shared_ptr<RowIdList> m_rowIds = std::make_shared<RowIdList>();
    std::array<SearchColumn, ColumnCount> m_columns;
};

// The table is not of the shape the index needs: a request's key is not its rowid.
struct ShapeError {
};
