// The keys of a list's rows in the list's order: read from the statement one by one, or
// positions among the rowids of the search index, which cost half as much and are shared; a list
// of every request needs no positions at all.
#pragma once

#include "store/search/RowIdList.h"

#include <memory>
#include <vector>

class ListedKeys
{
public:
    ListedKeys() = default;
    ListedKeys(std::shared_ptr<const RowIdList> rowIds, std::vector<quint32> positions)
        : m_rowIds(std::move(rowIds)), m_positions(std::move(positions)),
          m_everyRow(m_positions.size() == size_t(m_rowIds->size()))
    {
        if (m_everyRow)
            m_positions = std::vector<quint32>();
    }

    void append(qint64 key) { m_keys.push_back(key); }

    int count() const
    {
        if (!m_rowIds)
            return int(m_keys.size());
        return int(m_everyRow ? m_rowIds->size() : qsizetype(m_positions.size()));
    }
    qint64 at(int row) const
    {
        if (!m_rowIds)
            return m_keys[size_t(row)];
        return m_rowIds->at(m_everyRow ? row : m_positions[size_t(row)]);
    }

private:
    std::vector<qint64> m_keys;
    std::shared_ptr<const RowIdList> m_rowIds;
    std::vector<quint32> m_positions;
    bool m_everyRow = false;
};
