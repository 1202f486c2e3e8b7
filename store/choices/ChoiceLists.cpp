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

void ChoiceLists::follow(const WrittenRequest& written)
{
    for (ChoiceList list : AllChoiceLists) {
        const QString name = columnOf(list);
        ChoiceColumn& choices = column(list);
        if (written.before.contains(name))
            choices.remove(written.before.value(name));
        if (written.after.contains(name))
            choices.add(written.after.value(name));
    }
}
