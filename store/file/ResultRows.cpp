/*
 * Packs the rows of a statement into one byte buffer and unpacks single values on request.
 * append() writes one tag byte for each column, followed by the value's bytes unless it is NULL,
 * and notes where the row begins; value() finds the cell through cellStart() and decodes it by
 * that tag and the column's type. Writing and reading must agree on the layout, so a change in
 * append() needs the same change in payloadSize() and value(). Cells vary in length, so a row is
 * walked from its start to reach a column.
 */
#include "store/file/ResultRows.h"

#include "store/file/Statement.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// A value of its column's type, or, in a column of whole numbers, what else the file holds there
// (2.5, "x"), kept as it is so that it is never taken for a number it is not.
enum CellTag : char { NullCell = 0, ValueCell = 1, RealCell = 2, TextCell = 3 };

// Payloads follow a one-byte tag and so have no sure alignment; copying the bytes out avoids
// reading through a misaligned pointer.
template <typename T> T readAt(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

FieldType typeOfCell(CellTag tag, FieldType columnType)
{
    switch (tag) {
    case RealCell:
        return FieldType::Float;
    case TextCell:
        return FieldType::Text;
    case NullCell:
    case ValueCell:
        break;
    }
    return columnType;
}

// Must be given a cell that is not NULL, since a text's length is read from its first four bytes:
// "ab" takes 4 + 2 = 6.
qsizetype payloadSize(FieldType type, const char* payload)
{
    switch (type) {
    case FieldType::Integer:
        return sizeof(qint64);
    case FieldType::Float:
        return sizeof(double);
    case FieldType::Date:
        return sizeof(qint64);
    case FieldType::Text:
        break;
    }
    return sizeof(quint32) + readAt<quint32>(payload);
}

// A text is first tried as a number with a decimal comma; when that gives nothing, SQLite converts
// it, which makes 0.0 of a text that starts with no number.
double storedFloat(sqlite3_stmt* statement, int column, int storage)
{
    if (storage == SQLITE_TEXT) {
        const std::optional<double> number = decimalCommaNumber(
            QByteArrayView(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                           sqlite3_column_bytes(statement, column)));
        if (number)
            return *number;
    }
    return sqlite3_column_double(statement, column);
}

} // namespace

ResultRows::ResultRows(QList<FieldType> types) : m_types(std::move(types)) {}

// The types are taken before the first step here, and a row the caller has already stepped to is
// not kept.
ResultRows ResultRows::readAll(Statement& statement)
{
    ResultRows rows(statement.columnTypes());
    while (statement.step())
        rows.append(statement.handle());
    return rows;
}

void ResultRows::appendBytes(const void* bytes, qsizetype size)
{
    const char* begin = static_cast<const char*>(bytes);
    m_bytes.insert(m_bytes.end(), begin, begin + size);
}

void ResultRows::append(sqlite3_stmt* statement)
{
    m_rowStarts.push_back(static_cast<qsizetype>(m_bytes.size()));
    for (int column = 0; column < m_types.size(); ++column) {
        // The storage class is asked before the value is read, because a conversion by SQLite can
        // change what it reports.
        const int storage = sqlite3_column_type(statement, column);
        if (storage == SQLITE_NULL) {
            m_bytes.push_back(NullCell);
            continue;
        }
        if (m_types.at(column) == FieldType::Integer && storage != SQLITE_INTEGER) {
            appendOddInteger(statement, column, storage);
            continue;
        }
        m_bytes.push_back(ValueCell);
        switch (m_types.at(column)) {
        case FieldType::Integer: {
            const qint64 integer = sqlite3_column_int64(statement, column);
            appendBytes(&integer, sizeof integer);
            break;
        }
        case FieldType::Float: {
            const double real = storedFloat(statement, column, storage);
            appendBytes(&real, sizeof real);
            break;
        }
        case FieldType::Date: {
            const QDate date =
                storage == SQLITE_TEXT || storage == SQLITE_BLOB
                    ? dateFromStoredText(QByteArrayView(
                          static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column)))
                    : dateFromDayCount(sqlite3_column_double(statement, column));
            // An invalid date gives a day number outside QDate's range, which value() turns back
            // into an invalid date, not into NULL.
            const qint64 julianDay = date.toJulianDay();
            appendBytes(&julianDay, sizeof julianDay);
            break;
        }
        case FieldType::Text:
            appendText(statement, column);
            break;
        }
    }
}

// A whole number stored as a real (3.0) is the number; any other real, or a text, is kept as
// it is.
void ResultRows::appendOddInteger(sqlite3_stmt* statement, int column, int storage)
{
    if (storage == SQLITE_FLOAT) {
        FieldValue real;
        real.type = FieldType::Float;
        real.isNull = false;
        real.real = sqlite3_column_double(statement, column);
        if (const std::optional<qint64> whole = real.wholeNumber()) {
            // 3.0 is written just as a stored 3 would be, so value() gives the same integer for
            // both.
            m_bytes.push_back(ValueCell);
            appendBytes(&*whole, sizeof *whole);
            return;
        }
        m_bytes.push_back(RealCell);
        appendBytes(&real.real, sizeof real.real);
        return;
    }
    m_bytes.push_back(TextCell);
    appendText(statement, column);
}

void ResultRows::appendText(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its size, as fetching may convert the value to UTF-8 and change
    // its length.
    const unsigned char* text = sqlite3_column_text(statement, column);
    const quint32 size = static_cast<quint32>(sqlite3_column_bytes(statement, column));
    appendBytes(&size, sizeof size);
    appendBytes(text, size);
}

void ResultRows::appendNulls()
{
    m_rowStarts.push_back(static_cast<qsizetype>(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), m_types.size(), NullCell);
}

void ResultRows::clear()
{
    m_bytes.clear();
    m_rowStarts.clear();
    // Rows appended later reuse the old row numbers and would otherwise be read at the old
    // offsets.
    m_cellsRow = -1;
}

// A row's values are asked for one after another, as the grid paints a row or the export writes
// it: where each of its cells begins is found once for all of them.
qsizetype ResultRows::cellStart(int row, int column) const
{
    if (row != m_cellsRow) {
        m_cellStarts.resize(size_t(m_types.size()));
        // An integer 7, a NULL and the text "ab" begin at 0, 9 and 10 from the row's start: they
        // take 1 + 8 bytes, 1 byte and 1 + 4 + 2 bytes.
        qsizetype at = m_rowStarts[static_cast<size_t>(row)];
        for (int cell = 0; cell < m_types.size(); ++cell) {
            m_cellStarts[size_t(cell)] = at;
            const auto tag = CellTag(m_bytes[size_t(at++)]);
            if (tag != NullCell)
                at += payloadSize(typeOfCell(tag, m_types.at(cell)), m_bytes.data() + at);
        }
        m_cellsRow = row;
    }
    return m_cellStarts[size_t(column)];
}

FieldValue ResultRows::value(int row, int column) const
{
    const char* at = m_bytes.data() + cellStart(row, column);
    FieldValue value;
    const auto tag = CellTag(*at++);
    value.type = typeOfCell(tag, m_types[column]);
    value.isNull = tag == NullCell;
    if (value.isNull)
        return value;
    switch (value.type) {
    case FieldType::Integer:
        value.integer = readAt<qint64>(at);
        break;
    case FieldType::Float:
        value.real = readAt<double>(at);
        break;
    case FieldType::Date:
        value.date = QDate::fromJulianDay(readAt<qint64>(at));
        break;
    case FieldType::Text:
        value.text = QByteArrayView(at + sizeof(quint32), readAt<quint32>(at));
        break;
    }
    return value;
}
