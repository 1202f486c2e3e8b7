// Each distinct text once, its bytes in one block of memory: a column of a million values is
// told apart in one pass, without a copy of each value.
#pragma once

#include <QByteArrayView>

#include <vector>

class DistinctTexts
{
public:
    DistinctTexts();

    // The number of the text, from 0 in the order first seen; a text not seen before is kept.
    quint32 numberOf(QByteArrayView text);
    size_t count() const { return m_starts.size() - 1; }
    QByteArrayView text(quint32 number) const
    {
        return {m_bytes.data() + m_starts[number],
                qsizetype(m_starts[number + 1] - m_starts[number])};
    }

private:
    void growTable();

    std::vector<char> m_bytes;
    // Where each text starts in the bytes, and where the last one ends.
    std::vector<size_t> m_starts;
    // Each text's number plus one (0 marks a free place) by the hash of its bytes, open
    // addressing, at most half full; beside it the hash's low half, which tells most other texts
    // apart without reading them.
    struct Place {
        quint32 hash = 0;
        quint32 numberPlusOne = 0;
    };
    std::vector<Place> m_places;
};
