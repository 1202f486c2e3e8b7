/*
 * Builds from one column list the pieces of SQL that name the request table, its columns and its
 * search keys. names(), types() and selectList() walk all() in order, so a position means the same
 * column in each, and a row selected by selectList() can be read by types(). Reordering or adding
 * a column in all() changes them together.
 */
#include "store/server/ServerColumns.h"

#include "store/Schema.h"
#include "store/values/PartNumberSpelling.h"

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

QString escapedLiteral(const QString& text)
{
    QString literal = QStringLiteral("E'");
    for (const QChar character : text) {
        // A backslash goes before each quote and backslash, so 5'6\7 becomes E'5\'6\\7'; a bare
        // quote would end the literal early.
        if (character == u'\\' || character == u'\'')
            literal += u'\\';
        if (character == u'\t')
            literal += QStringLiteral("\\t");
        else
            literal += character;
    }
    return literal + u'\'';
}

namespace {

// translate()'s two texts: A to Z to their small letters, and, for the part number, the
// respellings, whose separators come last, past the end of the second text, so they are dropped.
std::pair<QString, QString> translation(bool respellPartNumber)
{
    QString from = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString to = from.toLower();
    if (!respellPartNumber)
        return {from, to};
    // Held back until every pair is in place, since translate() pairs by position. If x became y
    // and - were dropped, the first text would be A to Z, x, - (28 characters) and the second a to
    // z, y (27), leaving - without a partner; added sooner, it could take the letter of the next
    // pair.
    QString separators;
    for (const PartNumberSpelling::Respelling& respelling : PartNumberSpelling::Respellings) {
        if (respelling.to == 0) {
            separators += QChar(respelling.from);
            continue;
        }
        from += QChar(respelling.from);
        to += QChar::fromLatin1(respelling.to);
    }
    return {from + separators, to};
}

} // namespace

QString searchExpression(const QString& keyColumn, bool respellPartNumber)
{
    const auto [from, to] = translation(respellPartNumber);
    // One arg() call puts in all three texts, so a % inside a literal is not taken for a place
    // marker. New respellings change this expression, and an index made on the former one then no
    // longer serves it.
    return QStringLiteral("translate(%1, %2, %3)")
        .arg(quotedName(keyColumn), escapedLiteral(from), escapedLiteral(to));
}

} // namespace ServerColumns
