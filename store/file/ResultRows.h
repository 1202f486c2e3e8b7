// The rows of an open result, kept compactly: every row is one run of bytes in a single buffer,
// each value read once by its column's declared type, so a long list costs little more than
// the text it holds. A column of whole numbers keeps another value the file holds in it (2.5,
// "x") as that value, a real or a text, never as the whole number SQLite would make of it.
#pragma once

#include "store/Rows.h"
#include "store/values/FieldValue.h"

#include <QByteArray>
#include <QList>

#include <vector>

class Statement;
struct sqlite3_stmt;

class ResultRows : public Rows
{
public:
    ResultRows() = default;
    explicit ResultRows(QList<FieldType> types);
    // Steps the statement to its end and keeps every row. Throws DbError.
    static ResultRows readAll(Statement& statement);

    // Reads the current row of a stepped statement whose columns match the types.
    void append(sqlite3_stmt* statement);
    // A row whose every value is NULL.
    void appendNulls();
    void clear();

    int count() const override { return static_cast<int>(m_rowStarts.size()); }
    FieldType type(int column) const { return m_types[column]; }
    FieldValue value(int row, int column) const override;

private:
    void appendBytes(const void* bytes, qsizetype size);
    void appendOddInteger(sqlite3_stmt* statement, int column, int storage);
    void appendText(sqlite3_stmt* statement, int column);
    qsizetype cellStart(int row, int column) const;

    QList<FieldType> m_types;
    std::vector<char> m_bytes;
    std::vector<qsizetype> m_rowStarts;
    // Where the cells of the row read last begin; like the rows, read from one thread.
    mutable int m_cellsRow = -1;
    mutable std::vector<qsizetype> m_cellStarts;
};
