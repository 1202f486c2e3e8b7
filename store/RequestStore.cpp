#include "store/RequestStore.h"

#include "store/RequestList.h"
#include "store/Schema.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString choiceStatement(ChoiceList choices)
{
    switch (choices) {
    case ChoiceList::Customers:
        return u"SELECT DISTINCT Who FROM T1 order by Who;"_s;
    case ChoiceList::Suppliers:
        return u"SELECT DISTINCT Gde FROM T1 order by Gde;"_s;
    case ChoiceList::Currencies:
        break;
    }
    return u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s;
}

} // namespace

RequestStore::RequestStore()
    : connection(QStringLiteral("./db")), transaction(connection), search(connection),
      list(transaction), lookup(transaction)
{
    list.readRowsByKey(Schema::Number, Schema::RequestTable);
    list.answerFrom(search);
}

void RequestStore::listRequests(const RequestFilter& filter)
{
    list.close();
    list.setSql(RequestList::Statement);
    const QHash<QString, QString> parameters = RequestList::parameters(filter);
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        list.setParam(parameter.key(), parameter.value());
    list.open();
}

QStringList RequestStore::choiceTexts(ChoiceList choices)
{
    lookup.setSql(choiceStatement(choices));
    lookup.open();
    QStringList texts;
    for (int row = 0; row < lookup.recordCount(); ++row) {
        const FieldValue value = lookup.value(row, 0);
        if (!value.isNull)
            texts.append(value.asString());
    }
    lookup.close();
    return texts;
}
