#include "store/sort/DistinctTexts.h"

#include <functional>
#include <string_view>

namespace {

size_t hashOf(QByteArrayView text)
{
    return std::hash<std::string_view>()(std::string_view(text.data(), size_t(text.size())));
}

} // namespace

DistinctTexts::DistinctTexts() : m_starts{0}, m_places(64) {}

quint32 DistinctTexts::numberOf(QByteArrayView text)
{
    const size_t hash = hashOf(text);
    const size_t mask = m_places.size() - 1;
    size_t at = hash & mask;
    for (; m_places[at].numberPlusOne != 0; at = (at + 1) & mask) {
        const Place& place = m_places[at];
        if (place.hash == quint32(hash) && this->text(place.numberPlusOne - 1) == text)
            return place.numberPlusOne - 1;
    }
    const auto number = quint32(count());
    m_bytes.insert(m_bytes.end(), text.data(), text.data() + text.size());
    m_starts.push_back(m_bytes.size());
    m_places[at] = {quint32(hash), number + 1};
    if (count() * 2 > m_places.size())
        growTable();
    return number;
}

// Rehashes nothing: each place keeps the low half of the hash, and the table grows by a power of
// two, so the places move by what that half says.
void DistinctTexts::growTable()
{
    std::vector<Place> places(m_places.size() * 2);
    const size_t mask = places.size() - 1;
    for (const Place& place : m_places) {
        if (place.numberPlusOne == 0)
            continue;
        size_t at = place.hash & mask;
        while (places[at].numberPlusOne != 0)
            at = (at + 1) & mask;
        places[at] = place;
    }
    m_places = std::move(places);
}
