/*
 * Finds positions by binary search and stores rowids as offsets from m_first until one does not
 * fit, after which the list stays wide. insert does not check its index: the ascending order
 * depends on the caller passing the position lowerBound gives.
 */
#include "store/search/RowIdList.h"

#include <limits>

qsizetype RowIdList::lowerBound(qint64 rowid) const
{
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (at(middle) < rowid)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void RowIdList::insert(qsizetype index, qint64 rowid)
{
    if (!m_isWide && m_narrow.isEmpty())
        m_first = rowid;
    if (!m_isWide && !isNarrow(rowid))
        widen();
    if (m_isWide)
        m_wide.insert(index, rowid);
    else
        m_narrow.insert(index, quint32(quint64(rowid) - quint64(m_first)));
}

void RowIdList::remove(qsizetype index)
{
    if (m_isWide)
        m_wide.remove(index);
    else
        m_narrow.remove(index);
}

void RowIdList::squeeze()
{
    m_narrow.squeeze();
    m_wide.squeeze();
}

bool RowIdList::isNarrow(qint64 rowid) const
{
    // Without the first test, the smallest qint64 would count as narrow after the largest: their
    // unsigned difference wraps to 1.
    return rowid >= m_first &&
           quint64(rowid) - quint64(m_first) <= std::numeric_limits<quint32>::max();
}

void RowIdList::widen()
{
    m_wide.reserve(m_narrow.size() + 1);
    // at() still reads the narrow list here, so m_isWide may change only after the loop.
    for (qsizetype index = 0; index < m_narrow.size(); ++index)
        m_wide.append(at(index));
    m_isWide = true;
    m_narrow = {};
}
