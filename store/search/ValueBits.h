// One bit for each of a run of numbered things: which distinct texts a pattern matches, which
// rows are listed.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

class ValueBits
{
public:
    ValueBits() = default;
    explicit ValueBits(qsizetype count) : m_words(size_t((count + 63) / 64), 0) {}

    bool test(quint32 index) const { return (m_words[index >> 6] >> (index & 63)) & 1U; }
    void set(quint32 index) { m_words[index >> 6] |= quint64(1) << (index & 63); }
    void setAll() { std::fill(m_words.begin(), m_words.end(), ~quint64(0)); }
    void reset(quint32 index) { m_words[index >> 6] &= ~(quint64(1) << (index & 63)); }

    // The numbers of the set bits below `end`, in ascending order, in a list of the exact size.
    std::vector<quint32> setBelow(quint32 end) const
    {
        std::vector<quint32> numbers;
        numbers.reserve(countBelow(end));
        for (size_t word = 0; word < m_words.size(); ++word) {
            for (quint64 bits = m_words[word]; bits != 0; bits &= bits - 1) {
                const quint32 number = quint32(word * 64) + quint32(__builtin_ctzll(bits));
                if (number >= end)
                    return numbers;
                numbers.push_back(number);
            }
        }
        return numbers;
    }

private:
    size_t countBelow(quint32 end) const
    {
        size_t count = 0;
        for (size_t word = 0; word < m_words.size() && word * 64 < end; ++word) {
            const quint32 inWord = std::min<quint32>(64, end - quint32(word * 64));
            const quint64 mask = inWord == 64 ? ~quint64(0) : (quint64(1) << inWord) - 1;
            count += size_t(__builtin_popcountll(m_words[word] & mask));
        }
        return count;
    }

    std::vector<quint64> m_words;
};
