// Each request's values of the three choice columns by its key, each as a compact number of its
// text (12 bytes a request besides its key), so that the lists can follow a change told by key
// alone: the values a request held leave them and those it now holds join them.
#pragma once

#include "store/sort/DistinctTexts.h"

#include <QByteArrayView>

#include <array>
#include <optional>
#include <vector>

// A request's texts of the three choice columns in the order of AllChoiceLists; nothing for NULL.
using ChoiceValues = std::array<std::optional<QByteArrayView>, 3>;

class RequestChoiceValues
{
public:
    // While reading: one more request, in any order.
    void append(qint64 key, const ChoiceValues& values);
    // Ends the reading, with the requests put in key order.
    void finishReading();

    // The request's values, or nothing for a key not held; valid until the next change.
    std::optional<ChoiceValues> find(qint64 key) const;
    // Once read, the request of that key as it now is, added or updated, or deleted.
    void put(qint64 key, const ChoiceValues& values);
    void remove(qint64 key);

private:
    // Each text's number plus one in its column; 0 for NULL.
    using Numbers = std::array<quint32, 3>;

    Numbers numbersOf(const ChoiceValues& values);
    // Where the key is or would go in key order.
    size_t placeOf(qint64 key) const;
    bool holdsAt(size_t place, qint64 key) const;
    void compact();

    std::array<DistinctTexts, 3> m_texts;
    std::vector<qint64> m_keys;
    std::vector<Numbers> m_numbers;
    // A deleted request keeps its place, marked, until half the places are such: a delete then
    // costs no move of the rest.
    size_t m_removed = 0;
};
