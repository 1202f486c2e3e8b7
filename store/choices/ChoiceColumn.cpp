/*
 * Counts how many requests hold each value, with texts and blobs counted apart and numbers only
 * totalled. The sorted list is built when texts() is first asked for it and kept in m_offered
 * until a value appears or disappears.
 */
#include "store/choices/ChoiceColumn.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view bytesOf(QByteArrayView value)
{
    // string_view compares chars as unsigned, so byte 0x7F sorts before 0x80 even where char is
    // signed.
    return {value.data(), size_t(value.size())};
}

// The BINARY collation: bytes compared as unsigned, then the shorter first.
bool byBytes(QByteArrayView one, QByteArrayView other)
{
    return bytesOf(one) < bytesOf(other);
}

} // namespace

bool ChoiceColumn::Counted::count(QByteArrayView value, qint64 change)
{
    const quint32 number = values.numberOf(value);
    if (number >= counts.size())
        counts.resize(number + 1, 0);
    const bool heldBefore = counts[number] > 0;
    counts[number] += change;
    // Going from 0 to 1 or from 1 to 0 gives true; from 1 to 2 gives false.
    return heldBefore != (counts[number] > 0);
}

void ChoiceColumn::Counted::appendHeld(std::vector<QByteArrayView>& held) const
{
    const size_t first = held.size();
    for (size_t number = 0; number < counts.size(); ++number) {
        if (counts[number] > 0)
            held.push_back(values.text(quint32(number)));
    }
    // Sorts only what this call appended, so blobs added after the texts stay behind them.
    std::sort(held.begin() + qsizetype(first), held.end(), byBytes);
}

// Leaves m_offered alone, so reading must be finished before texts() is first asked.
void ChoiceColumn::addRead(StoredValue::Storage storage, QByteArrayView bytes)
{
    switch (storage) {
    case StoredValue::Storage::Text:
        m_texts.count(bytes, 1);
        break;
    case StoredValue::Storage::Blob:
        m_blobs.count(bytes, 1);
        break;
    case StoredValue::Storage::Integer:
    case StoredValue::Storage::Real:
        ++m_numbers;
        break;
    case StoredValue::Storage::Null:
        break;
    }
}

void ChoiceColumn::count(const StoredValue& value, qint64 change)
{
    switch (value.storage) {
    case StoredValue::Storage::Text:
        if (m_texts.count(value.bytes, change))
            m_offered.reset();
        break;
    case StoredValue::Storage::Blob:
        if (m_blobs.count(value.bytes, change))
            m_offered.reset();
        break;
    case StoredValue::Storage::Integer:
    case StoredValue::Storage::Real:
        // No reset is needed, as texts() looks at this total before it looks at m_offered.
        m_numbers += change;
        break;
    case StoredValue::Storage::Null:
        break;
    }
}

std::optional<QStringList> ChoiceColumn::texts() const
{
    if (m_numbers > 0)
        return std::nullopt;
    if (!m_offered) {
        std::vector<QByteArrayView> held;
        m_texts.appendHeld(held);
        m_blobs.appendHeld(held);
        QStringList offered;
        offered.reserve(qsizetype(held.size()));
        for (QByteArrayView value : held)
            offered.append(QString::fromUtf8(value));
        m_offered = std::move(offered);
    }
    return m_offered;
}
