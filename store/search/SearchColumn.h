// One searched column of the request table held in memory: each distinct text once, in the
// form LIKE compares it, and for each row which of them it holds. Deciding a pattern then
// costs one pass over the distinct texts, however many rows share them.
#pragma once

#include "store/search/SearchLimits.h"
#include "store/search/ValueBits.h"

#include <QByteArray>
#include <QList>

#include <utility>
#include <vector>

class SearchColumn
{
public:
    // The value of a row that holds NULL, which no pattern matches.
    static constexpr quint32 Null = 0;

    SearchColumn();

    // The most bytes the distinct texts may take; more throws SearchLimitError.
    void setTextLimit(qsizetype bytes) { m_textLimit = bytes; }
    // The value for a stored text (the bytes LIKE reads of it): texts LIKE compares alike share
    // a value. Throws SearchLimitError when a new text would pass the limit.
    quint32 addText(QByteArrayView text);

    qsizetype rowCount() const { return m_rows.size() / m_width; }
    quint32 valueOf(qsizetype row) const;
    void appendRow(quint32 value) { insertRow(rowCount(), value); }
    void insertRow(qsizetype row, quint32 value);
    void setRow(qsizetype row, quint32 value);
    void removeRow(qsizetype row);
    // Puts the rows in this order: the row at each place is the one that was at the position
    // given for it.
    void reorderRows(const std::vector<quint32>& order);
    bool hasNulls() const { return m_nullRows > 0; }
    qsizetype valueCount() const { return m_starts.size(); }

    // Which values a LIKE pattern matches, as SQLite's LIKE decides it for their texts. The
    // answers for the last few patterns are kept: a filter that did not change costs nothing.
    const ValueBits& valuesMatching(const QByteArray& pattern) const;
    // Keeps only the rows whose value is among the values.
    void keepRowsWith(const ValueBits& values, ValueBits& rows) const;

    // Gives back what building needed beyond what searching keeps.
    void finishBuilding();

private:
    // While building: a value and the hash of its text, so that a look-up compares texts only
    // when the hashes are equal.
    struct HashSlot {
        quint32 value = Null;
        quint32 hash = 0;
    };

    const char* textOf(quint32 value) const { return m_texts.constData() + m_starts[value]; }
    QByteArrayView textViewOf(quint32 value) const;
    quint32 valueByHash(const QByteArray& compared);
    quint32 valueHolding(const QByteArray& compared) const;
    quint32 appendText(const QByteArray& compared);
    void growValuesByHash();
    void widenRowsFor(quint32 value);
    ValueBits decide(const QByteArray& pattern) const;
    void matchContainedText(const QByteArray& text, const QByteArray& pattern,
                            ValueBits& matches) const;

    // Every distinct text, each followed by a NUL; value 0 is NULL's empty place.
    QByteArray m_texts;
    QList<quint32> m_starts;
    // Values whose text SQLite does not read as plain UTF-8: only its own matcher decides them.
    std::vector<quint32> m_unplainValues;
    // The value of each row, in the fewest bytes that hold every value so far.
    QByteArray m_rows;
    int m_width = 1;
    qsizetype m_nullRows = 0;
    qsizetype m_textLimit = SearchLimits().textBytes;
    mutable std::vector<std::pair<QByteArray, ValueBits>> m_recentMatches;
    // While building: every value by the hash of its text, open addressing, at most half full.
    std::vector<HashSlot> m_valuesByHash;
    // The text being added as LIKE compares it; kept to save an allocation a text.
    QByteArray m_compared;
};
