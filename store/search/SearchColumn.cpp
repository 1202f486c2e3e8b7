/*
 * Holds one column as a dictionary: each distinct text once, folded and ended by a NUL, in one
 * block of bytes, and for each row the number of its text. valuesMatching decides a pattern once
 * for the texts, and keepRowsWith carries the result over to the rows. While building, addText
 * finds known texts by hash; finishBuilding frees the hash, and from then on addText searches the
 * block.
 */
#include "store/search/SearchColumn.h"

#include "store/search/LikeMatching.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace {

// A power of two, and doubling keeps it one, so that `hash & mask` can stand for a remainder.
constexpr size_t FirstHashSlots = 1 << 10;
// Patterns whose matches are kept: enough to type and delete a word.
constexpr size_t RecentPatterns = 8;

template <typename Id> quint32 readId(const char* rows, qsizetype row)
{
    Id id;
    std::memcpy(&id, rows + row * qsizetype(sizeof(Id)), sizeof(Id));
    return id;
}

template <typename Id>
void keepRows(const char* rows, qsizetype count, const ValueBits& values, ValueBits& listed)
{
    for (qsizetype row = 0; row < count; ++row) {
        // Bits are only cleared, so calls for several columns leave the rows that satisfy all of
        // them.
        if (!values.test(readId<Id>(rows, row)))
            listed.reset(quint32(row));
    }
}

int widthFor(quint32 value)
{
    // 255 fits one byte, 256 takes two and 65 536 takes four; readId has no integer type of three.
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 4;
}

} // namespace

SearchColumn::SearchColumn() : m_valuesByHash(FirstHashSlots)
{
    // Entry 0 stands for Null and has an empty text, so real texts are numbered from 1 and the
    // first of them is preceded by a NUL too.
    m_starts.append(0);
    m_texts.append('\0');
}

quint32 SearchColumn::addText(QByteArrayView text)
{
    LikeMatching::setComparedBytes(text, m_compared);
    if (m_valuesByHash.empty()) {
        const quint32 held = valueHolding(m_compared);
        return held != Null ? held : appendText(m_compared);
    }
    return valueByHash(m_compared);
}

quint32 SearchColumn::valueByHash(const QByteArray& compared)
{
    // The table doubles once half full: at 512 values, 1024 slots become 2048. The probing loop
    // below needs an empty slot to end.
    if (size_t(valueCount()) * 2 >= m_valuesByHash.size())
        growValuesByHash();
    const quint32 hash = quint32(qHash(compared));
    const size_t mask = m_valuesByHash.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        HashSlot& held = m_valuesByHash[slot];
        if (held.value == Null) {
            held = {appendText(compared), hash};
            return held.value;
        }
        if (held.hash == hash && textViewOf(held.value) == compared)
            return held.value;
    }
}

void SearchColumn::growValuesByHash()
{
    std::vector<HashSlot> grown(m_valuesByHash.size() * 2);
    const size_t mask = grown.size() - 1;
    for (const HashSlot& held : m_valuesByHash) {
        if (held.value == Null)
            continue;
        size_t slot = held.hash & mask;
        while (grown[slot].value != Null)
            slot = (slot + 1) & mask;
        grown[slot] = held;
    }
    m_valuesByHash = std::move(grown);
}

QByteArrayView SearchColumn::textViewOf(quint32 value) const
{
    const quint32 end =
        value + 1 < quint32(m_starts.size()) ? m_starts[value + 1] : quint32(m_texts.size());
    // With the block \0ab\0c\0 the starts are 0, 1 and 4: text 1 has 4 - 1 - 1 = 2 bytes, its NUL
    // left out.
    return QByteArrayView(textOf(value), qsizetype(end - m_starts[value]) - 1);
}

// Once built, without the hash: one search through all the texts. Every text is followed, and so
// preceded, by a NUL.
quint32 SearchColumn::valueHolding(const QByteArray& compared) const
{
    // The NULs on both sides let only a whole text match: "b" is not found inside "ab". The find
    // begins at the NUL before the text, hence the 1 added to it below.
    const QByteArray delimited = QByteArray(1, '\0') + compared + '\0';
    const void* found = memmem(m_texts.constData(), size_t(m_texts.size()), delimited.constData(),
                               size_t(delimited.size()));
    if (!found)
        return Null;
    const quint32 start = quint32(static_cast<const char*>(found) - m_texts.constData()) + 1;
    return quint32(std::lower_bound(m_starts.cbegin(), m_starts.cend(), start) - m_starts.cbegin());
}

quint32 SearchColumn::appendText(const QByteArray& compared)
{
    // Checked before anything is appended, so a throw leaves the texts as they were.
    if (m_texts.size() + compared.size() + 1 > m_textLimit)
        throw SearchLimitError();
    // Kept matches have no bit for the new value and would miss it.
    m_recentMatches.clear();
    const quint32 value = quint32(m_starts.size());
    m_starts.append(quint32(m_texts.size()));
    m_texts.append(compared);
    m_texts.append('\0');
    if (!LikeMatching::isPlainUtf8(compared))
        m_unplainValues.push_back(value);
    return value;
}

quint32 SearchColumn::valueOf(qsizetype row) const
{
    switch (m_width) {
    case 1:
        return readId<quint8>(m_rows.constData(), row);
    case 2:
        return readId<quint16>(m_rows.constData(), row);
    default:
        return readId<quint32>(m_rows.constData(), row);
    }
}

void SearchColumn::insertRow(qsizetype row, quint32 value)
{
    widenRowsFor(value);
    const quint32 id = value;
    // The low bytes come first: 300 at width 2 is stored as 2C 01.
    m_rows.insert(row * m_width, reinterpret_cast<const char*>(&id), m_width);
    if (value == Null)
        ++m_nullRows;
}

void SearchColumn::setRow(qsizetype row, quint32 value)
{
    widenRowsFor(value);
    if (valueOf(row) == Null)
        --m_nullRows;
    if (value == Null)
        ++m_nullRows;
    std::memcpy(m_rows.data() + row * m_width, &value, size_t(m_width));
}

void SearchColumn::removeRow(qsizetype row)
{
    if (valueOf(row) == Null)
        --m_nullRows;
    m_rows.remove(row * m_width, m_width);
}

void SearchColumn::reorderRows(const std::vector<quint32>& order)
{
    // Entry n of the order names the old row that moves to row n. There has to be one entry for
    // each row, as the new bytes start uninitialised.
    QByteArray reordered(m_rows.size(), Qt::Uninitialized);
    for (size_t row = 0; row < order.size(); ++row)
        std::memcpy(reordered.data() + qsizetype(row) * m_width,
                    m_rows.constData() + qsizetype(order[row]) * m_width, size_t(m_width));
    m_rows = std::move(reordered);
}

// Ids are kept little-endian in their first bytes, so a narrower copy of each is its head.
void SearchColumn::widenRowsFor(quint32 value)
{
    const int width = widthFor(value);
    if (width <= m_width)
        return;
    const qsizetype rows = rowCount();
    QByteArray wider(rows * width, '\0');
    for (qsizetype row = 0; row < rows; ++row) {
        const quint32 id = valueOf(row);
        std::memcpy(wider.data() + row * width, &id, size_t(width));
    }
    m_rows = std::move(wider);
    // Set last, since valueOf reads the old rows by the old width.
    m_width = width;
}

const ValueBits& SearchColumn::valuesMatching(const QByteArray& pattern) const
{
    const auto recent =
        std::find_if(m_recentMatches.begin(), m_recentMatches.end(),
                     [&pattern](const auto& match) { return match.first == pattern; });
    if (recent != m_recentMatches.end()) {
        std::rotate(m_recentMatches.begin(), recent, recent + 1);
    } else {
        if (m_recentMatches.size() == RecentPatterns)
            m_recentMatches.pop_back();
        m_recentMatches.emplace(m_recentMatches.begin(), pattern, decide(pattern));
    }
    // The reference holds until the next call or a new text, either of which may move or drop the
    // kept matches.
    return m_recentMatches.front().second;
}

ValueBits SearchColumn::decide(const QByteArray& pattern) const
{
    ValueBits matches(valueCount());
    const std::optional<QByteArray> contained = LikeMatching::containedText(pattern);
    // Tested before `contained`: for "%%" containedText gives an empty text, which the byte search
    // would find at once in Null's entry.
    if (LikeMatching::matchesEveryText(pattern)) {
        matches.setAll();
        matches.reset(Null);
    } else if (contained) {
        matchContainedText(*contained, pattern, matches);
    } else {
        for (quint32 value = 1; value < quint32(valueCount()); ++value) {
            if (LikeMatching::likeMatches(pattern.constData(), textOf(value)))
                matches.set(value);
        }
    }
    return matches;
}

// One search through all the texts at once: a find inside a text marks it and the search goes
// on from the next text. Texts SQLite does not read as plain UTF-8 are left to its matcher.
void SearchColumn::matchContainedText(const QByteArray& text, const QByteArray& pattern,
                                      ValueBits& matches) const
{
    const char* begin = m_texts.constData();
    const char* end = begin + m_texts.size();
    const char* from = begin;
    auto nextStart = m_starts.cbegin();
    while (const void* found =
               memmem(from, size_t(end - from), text.constData(), size_t(text.size()))) {
        // Searching \0ab\0c\0 for "b" finds offset 2; the next start is 4, so the value is 1 and
        // the search resumes at 4. The text sought has no NUL, so a find cannot span two texts.
        const quint32 at = quint32(static_cast<const char*>(found) - begin);
        nextStart = std::upper_bound(nextStart, m_starts.cend(), at);
        const quint32 value = quint32(nextStart - m_starts.cbegin()) - 1;
        matches.set(value);
        if (nextStart == m_starts.cend())
            break;
        from = begin + *nextStart;
    }
    for (const quint32 value : m_unplainValues) {
        // The byte search may have marked such a value where LIKE does not match, so a mismatch
        // clears the bit.
        if (LikeMatching::likeMatches(pattern.constData(), textOf(value)))
            matches.set(value);
        else
            matches.reset(value);
    }
}

void SearchColumn::keepRowsWith(const ValueBits& values, ValueBits& rows) const
{
    switch (m_width) {
    case 1:
        keepRows<quint8>(m_rows.constData(), rowCount(), values, rows);
        break;
    case 2:
        keepRows<quint16>(m_rows.constData(), rowCount(), values, rows);
        break;
    default:
        keepRows<quint32>(m_rows.constData(), rowCount(), values, rows);
        break;
    }
}

void SearchColumn::finishBuilding()
{
    // The empty table is what sends addText to valueHolding; assigning a new vector also releases
    // the old one's memory.
    m_valuesByHash = std::vector<HashSlot>();
    m_compared = QByteArray();
    m_texts.squeeze();
    m_starts.squeeze();
    m_rows.squeeze();
}
