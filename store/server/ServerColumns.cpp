#include "store/server/ServerColumns.h"

#include "store/Schema.h"

namespace ServerColumns {

const QList<Column>& all()
{
    using namespace Schema;
    static const QList<Column> columns{
        {Number, FieldType::Integer},      {PartNumber, FieldType::Text},
        {PartNumberKey, FieldType::Text},  {Name, FieldType::Text},
        {NameKey, FieldType::Text},        {Customer, FieldType::Text},
        {CustomerKey, FieldType::Text},    {Supplier, FieldType::Text},
        {SupplierKey, FieldType::Text},    {Currency, FieldType::Text},
        {PurchasePrice, FieldType::Float}, {SalePrice, FieldType::Float},
        {DeliveryTerms, FieldType::Text},  {PriceDate, FieldType::Date},
        {RequestDate, FieldType::Date},    {Status, FieldType::Integer},
    };
    return columns;
}

QStringList names()
{
    QStringList names;
    for (const Column& column : all())
        names.append(column.name);
    return names;
}

QList<FieldType> types()
{
    QList<FieldType> types;
    for (const Column& column : all())
        types.append(column.type);
    return types;
}

FieldType typeOf(const QString& name)
{
    for (const Column& column : all()) {
        if (column.name == name)
            return column.type;
    }
    return FieldType::Text;
}

QString selectList()
{
    QStringList quoted;
    for (const Column& column : all())
        quoted.append(quotedName(column.name));
    return quoted.join(QStringLiteral(", "));
}

QString table()
{
    return quotedName(Schema::RequestTable);
}

QString searchExpression(const QString& keyColumn, bool withoutSeparators)
{
    QString expression =
        QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')")
            .arg(quotedName(keyColumn));
    if (!withoutSeparators)
        return expression;
    for (const char* separator : {" ", "-", ".", "/"})
        expression =
            QStringLiteral("replace(%1, '%2', '')").arg(expression, QString::fromLatin1(separator));
    return expression;
}

} // namespace ServerColumns
