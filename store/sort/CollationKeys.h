// Collation keys of texts in the user's language: made by ICU with the settings Qt's QCollator
// gives it, so that two keys compare bytewise as QCollator::compare() compares their texts. They
// are kept in one block of memory, with each key's first eight bytes at hand as a number, so that
// sorting a million of them touches little memory.
#pragma once

#include <QtGlobal>

#include <vector>

class DistinctTexts;

class CollationKeys
{
public:
    // The keys of the UTF-8 texts, made on two threads.
    explicit CollationKeys(const DistinctTexts& texts);

    bool less(quint32 left, quint32 right) const
    {
        if (m_leadingBytes[left] != m_leadingBytes[right])
            return m_leadingBytes[left] < m_leadingBytes[right];
        return compareWhole(left, right) < 0;
    }
    bool equal(quint32 left, quint32 right) const
    {
        return m_leadingBytes[left] == m_leadingBytes[right] && compareWhole(left, right) == 0;
    }

private:
    int compareWhole(quint32 left, quint32 right) const;
    const char* key(quint32 text) const;

    // Every key, each ending in a NUL.
    std::vector<char> m_keys;
    std::vector<size_t> m_keyStart;
    std::vector<quint64> m_leadingBytes;
};
