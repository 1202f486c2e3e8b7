/*
 * Turns a column's values into ranks, and ranks into an order of rows. add() gathers the values by
 * the column's type and notes NULLs apart; ranks() then sorts positions rather than values and
 * gives equal neighbours one number. Texts are ranked once per distinct text and the result is
 * spread back over the values. stableOrderByRank() works on finished ranks alone and compares no
 * values.
 */
#include "store/sort/ValueRanking.h"

#include "store/sort/CollationKeys.h"
#include "store/sort/TwoThreads.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// Dense ranks from 1 of the values, whose order the comparison gives; `equal` says when two
// neighbours in that order share a rank.
template <typename Less, typename Equal>
std::vector<quint32> denseRanks(size_t count, Less less, Equal equal)
{
    // Values 5, 3, 5 sort to positions 1, 0, 2 and so get ranks 2, 1, 2. std::sort may swap ties,
    // which does no harm because they share a rank.
    std::vector<quint32> order(count);
    std::iota(order.begin(), order.end(), 0U);
    // Sorted whole or in two halves, the halves of a sorted range are sorted too.
    inTwoHalves(count, [&order, &less](size_t from, size_t to) {
        std::sort(order.begin() + qsizetype(from), order.begin() + qsizetype(to), less);
    });
    // The middle must be count / 2, where inTwoHalves() splits, or the merge would be given
    // unsorted halves.
    std::inplace_merge(order.begin(), order.begin() + qsizetype(count / 2), order.end(), less);
    std::vector<quint32> ranks(count);
    quint32 rank = 0;
    for (size_t at = 0; at < count; ++at) {
        if (at == 0 || !equal(order[at - 1], order[at]))
            ++rank;
        ranks[order[at]] = rank;
    }
    return ranks;
}

std::vector<quint32> collationRanks(const DistinctTexts& texts)
{
    const CollationKeys keys(texts);
    return denseRanks(
        texts.count(), [&keys](quint32 a, quint32 b) { return keys.less(a, b); },
        [&keys](quint32 a, quint32 b) { return keys.equal(a, b); });
}

// Under the C locale Qt's collator compares texts by their UTF-16 code units, not by ICU's rules.
std::vector<quint32> codeUnitRanks(const DistinctTexts& texts)
{
    // Decoded once, not in each comparison. Comparing the UTF-8 bytes would give another order: a
    // character beyond U+FFFF sorts below U+FF5E by its surrogates but above it by its bytes.
    std::vector<QString> decoded;
    decoded.reserve(texts.count());
    for (quint32 text = 0; text < texts.count(); ++text)
        decoded.push_back(QString::fromUtf8(texts.text(text)));
    return denseRanks(
        decoded.size(), [&decoded](quint32 a, quint32 b) { return decoded[a] < decoded[b]; },
        [&decoded](quint32 a, quint32 b) { return decoded[a] == decoded[b]; });
}

} // namespace

ValueRanking::ValueRanking(FieldType type) : m_type(type) {}

void ValueRanking::add(const FieldValue& value)
{
    // Each case appends one entry, for NULL too, so that a position means the same value in m_null
    // and in the vector of the column's type.
    m_null.push_back(value.isNull);
    switch (m_type) {
    case FieldType::Integer:
        m_integers.push_back(value.isNull ? 0 : value.integer);
        break;
    case FieldType::Date:
        m_integers.push_back(value.isNull ? 0 : value.date.toJulianDay());
        break;
    case FieldType::Float:
        m_numbers.push_back(value.isNull ? 0 : value.real);
        break;
    case FieldType::Text: {
        m_textOfValue.push_back(
            m_distinctTexts.numberOf(value.isNull ? QByteArrayView() : value.text));
        break;
    }
    }
}

std::vector<quint32> ValueRanking::ranks() const
{
    // The placeholders of NULLs are ranked with the rest and set to 0 afterwards, which can leave
    // gaps: NULL, 5 is ranked as 0, 5, gets 1, 2 and ends as 0, 2.
    std::vector<quint32> ranks = m_type == FieldType::Text ? textRanks() : numberRanks();
    for (size_t value = 0; value < ranks.size(); ++value) {
        if (m_null[value])
            ranks[value] = 0;
    }
    return ranks;
}

// Each distinct text is ranked once: a million requests name far fewer customers, currencies and
// suppliers.
std::vector<quint32> ValueRanking::textRanks() const
{
    const std::vector<quint32> distinctRanks = QLocale().language() == QLocale::C
                                                   ? codeUnitRanks(m_distinctTexts)
                                                   : collationRanks(m_distinctTexts);
    std::vector<quint32> ranks(m_textOfValue.size());
    for (size_t value = 0; value < ranks.size(); ++value)
        ranks[value] = distinctRanks[m_textOfValue[value]];
    return ranks;
}

std::vector<quint32> ValueRanking::numberRanks() const
{
    if (m_type == FieldType::Float) {
        return denseRanks(
            m_numbers.size(), [this](quint32 a, quint32 b) { return m_numbers[a] < m_numbers[b]; },
            [this](quint32 a, quint32 b) { return m_numbers[a] == m_numbers[b]; });
    }
    return denseRanks(
        m_integers.size(), [this](quint32 a, quint32 b) { return m_integers[a] < m_integers[b]; },
        [this](quint32 a, quint32 b) { return m_integers[a] == m_integers[b]; });
}

std::vector<quint32> stableOrderByRank(const std::vector<quint32>& ranks, bool descending)
{
    const quint32 highest = ranks.empty() ? 0 : *std::max_element(ranks.cbegin(), ranks.cend());
    // Descending mirrors the buckets; reversing the finished order would also turn ties round.
    const auto bucketOf = [&](quint32 rank) { return descending ? highest - rank : rank; };
    // Counts go one slot above their bucket, so the running sum leaves where each bucket starts:
    // ranks 2, 0, 1, 2 count as 0, 1, 1, 2 and sum to 0, 1, 2, 4.
    std::vector<quint32> starts(size_t(highest) + 2, 0);
    for (quint32 rank : ranks)
        ++starts[bucketOf(rank) + 1];
    for (size_t bucket = 1; bucket < starts.size(); ++bucket)
        starts[bucket] += starts[bucket - 1];
    // Rows are placed from first to last, each moving its bucket's start on, so ties keep their
    // order: those ranks give 1, 2, 0, 3, or 0, 3, 2, 1 descending.
    std::vector<quint32> order(ranks.size());
    for (size_t row = 0; row < ranks.size(); ++row)
        order[starts[bucketOf(ranks[row])]++] = quint32(row);
    return order;
}
