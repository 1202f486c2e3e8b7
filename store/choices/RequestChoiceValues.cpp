/*
 * Holds requests as two parallel vectors, keys and numbers, where one place means the same request
 * in both. append() takes keys as they come and finishReading() sorts them; find(), put() and
 * remove() search by halves and so may run only after it. The numbers lead to the texts in
 * m_texts, one set for each column.
 */
#include "store/choices/RequestChoiceValues.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr quint32 Null = 0;
// Marks a deleted request. Only column 0 is tested for it, though remove() fills all three.
constexpr quint32 Removed = std::numeric_limits<quint32>::max();

} // namespace

RequestChoiceValues::Numbers RequestChoiceValues::numbersOf(const ChoiceValues& values)
{
    Numbers numbers{};
    for (size_t column = 0; column < numbers.size(); ++column) {
        // Moved up by one to keep 0 for NULL: text number 0 is stored as 1, and find() takes the
        // one off again.
        if (values[column])
            numbers[column] = m_texts[column].numberOf(*values[column]) + 1;
    }
    return numbers;
}

void RequestChoiceValues::append(qint64 key, const ChoiceValues& values)
{
    m_keys.push_back(key);
    m_numbers.push_back(numbersOf(values));
}

// What the reading's growth left spare is given back: a million requests' keys and numbers are
// 20 MB.
void RequestChoiceValues::finishReading()
{
    m_keys.shrink_to_fit();
    m_numbers.shrink_to_fit();
    if (std::is_sorted(m_keys.cbegin(), m_keys.cend()))
        return;
    std::vector<size_t> order(m_keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts places instead of keys, so that both vectors can be put in the same order: keys 7, 3,
    // 5 give places 1, 2, 0.
    std::sort(order.begin(), order.end(),
              [this](size_t one, size_t other) { return m_keys[one] < m_keys[other]; });
    std::vector<qint64> keys;
    std::vector<Numbers> numbers;
    keys.reserve(order.size());
    numbers.reserve(order.size());
    for (const size_t place : order) {
        keys.push_back(m_keys[place]);
        numbers.push_back(m_numbers[place]);
    }
    m_keys = std::move(keys);
    m_numbers = std::move(numbers);
}

size_t RequestChoiceValues::placeOf(qint64 key) const
{
    // Gives m_keys.size() when every key is smaller, so callers check the place before reading it.
    return size_t(std::lower_bound(m_keys.cbegin(), m_keys.cend(), key) - m_keys.cbegin());
}

bool RequestChoiceValues::holdsAt(size_t place, qint64 key) const
{
    return place < m_keys.size() && m_keys[place] == key && m_numbers[place][0] != Removed;
}

std::optional<ChoiceValues> RequestChoiceValues::find(qint64 key) const
{
    const size_t place = placeOf(key);
    if (!holdsAt(place, key))
        return std::nullopt;
    ChoiceValues values;
    for (size_t column = 0; column < values.size(); ++column) {
        if (const quint32 number = m_numbers[place][column]; number != Null)
            values[column] = m_texts[column].text(number - 1);
    }
    return values;
}

void RequestChoiceValues::put(qint64 key, const ChoiceValues& values)
{
    const Numbers numbers = numbersOf(values);
    const size_t place = placeOf(key);
    // Compares the key itself instead of asking holdsAt(), so that a request marked as deleted
    // gets its old place back and no key is stored twice.
    if (place < m_keys.size() && m_keys[place] == key) {
        if (m_numbers[place][0] == Removed)
            --m_removed;
        m_numbers[place] = numbers;
        return;
    }
    // A new request's key mostly comes after every other.
    m_keys.insert(m_keys.begin() + qsizetype(place), key);
    m_numbers.insert(m_numbers.begin() + qsizetype(place), numbers);
}

void RequestChoiceValues::remove(qint64 key)
{
    const size_t place = placeOf(key);
    if (!holdsAt(place, key))
        return;
    m_numbers[place].fill(Removed);
    // With 10 places the sixth delete compacts, as 6 is more than 5. The key of a marked place
    // stays until then, which keeps the search order whole.
    if (++m_removed > m_keys.size() / 2)
        compact();
}

void RequestChoiceValues::compact()
{
    // `kept` never passes `place`, so a move overwrites only places already dealt with, and key
    // order is kept. m_texts is left alone, so the numbers still in use keep their meaning.
    size_t kept = 0;
    for (size_t place = 0; place < m_keys.size(); ++place) {
        if (m_numbers[place][0] == Removed)
            continue;
        m_keys[kept] = m_keys[place];
        m_numbers[kept] = m_numbers[place];
        ++kept;
    }
    m_keys.resize(kept);
    m_numbers.resize(kept);
    m_removed = 0;
}
