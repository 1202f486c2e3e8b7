/*
 * Builds the values that store tests write, and reads back the keys a list holds. A save of a
 * single field names all the others as untouched, so withTermsOnly() depends on everyFieldBut()
 * being complete.
 */
#include "tests/support/StoreCases.h"

using namespace Qt::Literals::StringLiterals;

RequestValues typedRequest(const QString& partNumber)
{
    RequestValues values;
    values.partNumber = partNumber;
    values.name = u"Фильтр"_s;
    values.statusIndex = 0;
    return values;
}

RequestValues withChoices(const QString& customer, const QString& supplier, const QString& currency)
{
    RequestValues values;
    values.customer = customer;
    values.supplier = supplier;
    values.currency = currency;
    values.statusIndex = 0;
    return values;
}

QList<RequestField> everyFieldBut(const QList<RequestField>& typed)
{
    QList<RequestField> untouched;
    // A field added to the editor belongs here too: left out, it would count as typed and a save
    // would no longer keep it as stored.
    for (RequestField field :
         {RequestField::PartNumber, RequestField::Name, RequestField::Customer,
          RequestField::Supplier, RequestField::PurchasePrice, RequestField::Currency,
          RequestField::SalePrice, RequestField::PriceDate, RequestField::DeliveryTerms,
          RequestField::Status}) {
        // With DeliveryTerms typed, nine fields remain: PartNumber to PriceDate, then Status.
        if (!typed.contains(field))
            untouched.append(field);
    }
    return untouched;
}

RequestValues withTermsOnly(const QString& terms)
{
    RequestValues values;
    values.deliveryTerms = terms;
    values.untouched = everyFieldBut({RequestField::DeliveryTerms});
    return values;
}

QList<qint64> listedKeys(const ListedRequests& list)
{
    QList<qint64> keys;
    for (int row = 0; row < list.count(); ++row)
        keys.append(list.key(row));
    return keys;
}
