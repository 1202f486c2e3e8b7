// The rowids of the table's requests in ascending order: four bytes each while they lie within
// four thousand million of the first, eight bytes once one does not.
#pragma once

#include <QList>

class RowIdList
{
public:
    qsizetype size() const { return m_isWide ? m_wide.size() : m_narrow.size(); }
    qint64 at(qsizetype index) const
    {
        return m_isWide ? m_wide.at(index) : qint64(quint64(m_first) + m_narrow.at(index));
    }
    // The position of the first rowid not below this one.
    qsizetype lowerBound(qint64 rowid) const;

    void insert(qsizetype index, qint64 rowid);
    void remove(qsizetype index);
    void squeeze();

private:
    bool isNarrow(qint64 rowid) const;
    void widen();

    qint64 m_first = 0;
    bool m_isWide = false;
    QList<quint32> m_narrow;
    QList<qint64> m_wide;
};
