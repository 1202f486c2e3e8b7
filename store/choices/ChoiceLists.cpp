/*
 * Keeps three columns of texts in step with stored requests, by either of two paths. follow()
 * takes the old and new values from the write itself, while followRequest() looks the old ones up
 * by key in m_requests. follow() also updates m_requests when there is one, so both paths can
 * serve the same lists. Such lists are filled by addRequest() and need finishReading() before the
 * first lookup by key.
 */
#include "store/choices/ChoiceLists.h"

#include "store/Schema.h"

QString ChoiceLists::columnOf(ChoiceList list)
{
    switch (list) {
    case ChoiceList::Customers:
        return Schema::Customer;
    case ChoiceList::Suppliers:
        return Schema::Supplier;
    case ChoiceList::Currencies:
        break;
    }
    return Schema::Currency;
}

std::optional<QStringList> ChoiceLists::texts(ChoiceList list) const
{
    return m_columns[size_t(list)].texts();
}

namespace {

StoredValue storedText(QByteArrayView text)
{
    StoredValue value;
    value.storage = StoredValue::Storage::Text;
    value.bytes = text.toByteArray();
    return value;
}

} // namespace

void ChoiceLists::follow(const WrittenRequest& written)
{
    remember(written);
    for (ChoiceList list : AllChoiceLists) {
        const QString name = columnOf(list);
        ChoiceColumn& choices = column(list);
        // Only columns named in the maps are touched: a write with just the customer, A before and
        // B after, takes out A, adds B and leaves the other two lists alone.
        if (written.before.contains(name))
            choices.remove(written.before.value(name));
        if (written.after.contains(name))
            choices.add(written.after.value(name));
    }
}

// The request's values after the write, those the write left out as they were.
void ChoiceLists::remember(const WrittenRequest& written)
{
    if (!m_requests)
        return;
    // No values after the write means a delete, so the key is forgotten.
    if (written.after.isEmpty()) {
        m_requests->remove(written.key);
        return;
    }
    ChoiceValues values = m_requests->find(written.key).value_or(ChoiceValues());
    // Owns the bytes that the views in `values` point to, so it must live until put() has run.
    std::array<QByteArray, 3> texts;
    for (ChoiceList list : AllChoiceLists) {
        const auto index = size_t(list);
        const auto value = written.after.constFind(columnOf(list));
        if (value == written.after.cend())
            continue;
        texts[index] = value->bytes;
        values[index] = value->storage == StoredValue::Storage::Null
                            ? std::nullopt
                            : std::optional<QByteArrayView>(texts[index]);
    }
    m_requests->put(written.key, values);
}

ChoiceLists ChoiceLists::knowingEachRequest()
{
    ChoiceLists lists;
    // addRequest(), finishReading() and followRequest() use m_requests without testing it, so they
    // need lists made here.
    lists.m_requests.emplace();
    return lists;
}

void ChoiceLists::addRequest(qint64 key, const ChoiceValues& values)
{
    for (ChoiceList list : AllChoiceLists) {
        if (const std::optional<QByteArrayView> text = values[size_t(list)])
            column(list).addRead(StoredValue::Storage::Text, *text);
    }
    // Appended even when all three values are NULL.
    m_requests->append(key, values);
}

void ChoiceLists::finishReading()
{
    m_requests->finishReading();
}

void ChoiceLists::followRequest(qint64 key, const std::optional<ChoiceValues>& values)
{
    // The old values must be taken out before put() or remove() below overwrites the numbers they
    // are found by.
    if (const std::optional<ChoiceValues> before = m_requests->find(key)) {
        for (ChoiceList list : AllChoiceLists) {
            if (const std::optional<QByteArrayView> text = (*before)[size_t(list)])
                column(list).remove(storedText(*text));
        }
    }
    if (!values) {
        m_requests->remove(key);
        return;
    }
    for (ChoiceList list : AllChoiceLists) {
        if (const std::optional<QByteArrayView> text = (*values)[size_t(list)])
            column(list).add(storedText(*text));
    }
    m_requests->put(key, *values);
}
