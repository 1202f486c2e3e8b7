/*
 * Turns the editor's values into column and value pairs for an update or an insert. Both walk the
 * table in fieldColumns(), so a field is tied to its column, and to its search key column where it
 * has one, in one place. An update leaves untouched fields out, while an insert fills them from
 * the copied request where it can.
 */
#include "store/RequestColumns.h"

#include "store/Schema.h"
#include "store/values/SearchKey.h"

using namespace Qt::Literals::StringLiterals;

const QList<FieldColumns>& fieldColumns()
{
    // An empty third entry marks a field without a search key; the functions below test for it
    // before they write a key.
    static const QList<FieldColumns> columns{
        {RequestField::PartNumber, Schema::PartNumber, Schema::PartNumberKey},
        {RequestField::Name, Schema::Name, Schema::NameKey},
        {RequestField::Customer, Schema::Customer, Schema::CustomerKey},
        {RequestField::Supplier, Schema::Supplier, Schema::SupplierKey},
        {RequestField::Currency, Schema::Currency, {}},
        {RequestField::PurchasePrice, Schema::PurchasePrice, {}},
        {RequestField::SalePrice, Schema::SalePrice, {}},
        {RequestField::DeliveryTerms, Schema::DeliveryTerms, {}},
        {RequestField::PriceDate, Schema::PriceDate, {}},
        {RequestField::Status, Schema::Status, {}},
    };
    return columns;
}

namespace {

QString storedDate(const QDate& date)
{
    // A missing date is written as the text of dateZero(), not as NULL.
    return DateText(date.isValid() ? date : dateZero());
}

QString typedText(const RequestValues& values, RequestField field)
{
    switch (field) {
    case RequestField::PartNumber:
        return values.partNumber;
    case RequestField::Name:
        return values.name;
    case RequestField::Customer:
        return values.customer;
    case RequestField::Supplier:
        return values.supplier;
    case RequestField::PurchasePrice:
        return values.purchasePriceText;
    case RequestField::Currency:
        return values.currency;
    case RequestField::SalePrice:
        return values.salePriceText;
    case RequestField::PriceDate:
        return storedDate(values.priceDate);
    case RequestField::DeliveryTerms:
        return values.deliveryTerms;
    case RequestField::Status:
        break;
    }
    // Status is returned after the switch, as its index in digits: 2 gives "2".
    return QString::number(values.statusIndex);
}

bool isUntouched(const RequestValues& values, RequestField field)
{
    return values.untouched.contains(field);
}

void appendTyped(ColumnValues& columns, const RequestValues& values, const FieldColumns& field)
{
    const QString text = typedText(values, field.field);
    // The text and its key are appended together, so a changed text cannot leave the old key
    // beside it.
    columns.append({field.column, text});
    if (!field.keyColumn.isEmpty())
        columns.append({field.keyColumn, SearchKey(text)});
}

} // namespace

ColumnValues changedColumns(const RequestValues& values)
{
    ColumnValues columns;
    // When every field is untouched the result is empty, and there is nothing to set.
    for (const FieldColumns& field : fieldColumns()) {
        if (!isUntouched(values, field.field))
            appendTyped(columns, values, field);
    }
    return columns;
}

ColumnValues insertedColumns(const RequestValues& values, const StoredValues& copied)
{
    ColumnValues columns;
    for (const FieldColumns& field : fieldColumns()) {
        // A copied text is kept only if its key was copied too. If Name is untouched but its key
        // column is missing from the copied values, both are written afresh from the editor's
        // text.
        const bool kept = isUntouched(values, field.field) && copied.contains(field.column) &&
                          (field.keyColumn.isEmpty() || copied.contains(field.keyColumn));
        if (!kept) {
            appendTyped(columns, values, field);
            continue;
        }
        columns.append({field.column, copied.value(field.column)});
        if (!field.keyColumn.isEmpty())
            columns.append({field.keyColumn, copied.value(field.keyColumn)});
    }
    // The request date is not among the fields, so a copy too gets today's date, not that of the
    // request it came from.
    columns.append({Schema::RequestDate, DateText(QDate::currentDate())});
    return columns;
}

bool hasStatus(const RequestValues& values)
{
    // An untouched status passes whatever its index; otherwise 0 and 4 pass, while -1 and 5 do
    // not.
    return isUntouched(values, RequestField::Status) ||
           (values.statusIndex >= 0 && values.statusIndex <= 4);
}
