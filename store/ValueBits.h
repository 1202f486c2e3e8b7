// One bit for each of a run of numbered things: which distinct texts a pattern matches, which
// rows are listed.
#pragma once

#include <QtGlobal>

#include <vector>

class ValueBits
{
public:
    ValueBits() = default;
    explicit ValueBits(qsizetype count) : m_words(size_t((count + 63) / 64), 0) {}

    bool test(quint32 index) const { return (m_words[index >> 6] >> (index & 63)) & 1U; }
    void set(quint32 index) { m_words[index >> 6] |= quint64(1) << (index & 63); }
    void setAll()
    {
        for (quint64& word : m_words)
            word = ~quint64(0);
    }
    void reset(quint32 index) { m_words[index >> 6] &= ~(quint64(1) << (index & 63)); }

private:
    std::vector<quint64> m_words;
};
