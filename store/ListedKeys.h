// The keys of a list's rows in the list's order: read from the statement one by one, or
// positions among the rowids of the search index, which cost half as much and are shared.
#pragma once

#include <QList>

#include <memory>
#include <vector>

class ListedKeys
{
public:
    ListedKeys() = default;
    ListedKeys(std::shared_ptr<const QList<qint64>> rowIds, std::vector<quint32> positions)
        : m_rowIds(std::move(rowIds)), m_positions(std::move(positions))
    {
    }

    void append(qint64 key) { m_keys.push_back(key); }

    int count() const { return int(m_rowIds ? m_positions.size() : m_keys.size()); }
    qint64 at(int row) const
    {
        return m_rowIds ? m_rowIds->at(m_positions[size_t(row)]) : m_keys[size_t(row)];
    }

private:
    std::vector<qint64> m_keys;
    std::shared_ptr<const QList<qint64>> m_rowIds;
    std::vector<quint32> m_positions;
};
