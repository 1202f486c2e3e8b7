// The names of the request table in ./db and of its columns. They are stored data, so they keep
// their spelling whatever the code around them is called; the statements spell them the same way.
#pragma once

#include <QString>
#include <QStringList>

namespace Schema {

using namespace Qt::Literals::StringLiterals;

inline const QString RequestTable = u"T1"_s;

inline const QString Number = u"Number"_s;        // the request's key
inline const QString PartNumber = u"Art"_s;       // part number
inline const QString PartNumberKey = u"ArtInd"_s; // search key of the part number
inline const QString Name = u"Name"_s;            // name of the part
inline const QString NameKey = u"NameInd"_s;      // search key of the name
inline const QString Customer = u"Who"_s;         // customer: who asked
inline const QString CustomerKey = u"WhoInd"_s;   // search key of the customer
inline const QString Supplier = u"Gde"_s;         // supplier: where the part was found
inline const QString SupplierKey = u"GdeInd"_s;   // search key of the supplier
inline const QString Currency = u"Valuta"_s;      // currency
inline const QString PurchasePrice = u"PriceZ"_s; // purchase price
inline const QString SalePrice = u"PriceP"_s;     // sale price
inline const QString DeliveryTerms = u"Srok"_s;   // delivery terms and other conditions
inline const QString PriceDate = u"DateP"_s;      // date the price was learnt
inline const QString RequestDate = u"DateZ"_s;    // date of the request
inline const QString Status = u"Flag1"_s;         // status code

} // namespace Schema

// A table or column name quoted for a statement's text, whatever characters it holds.
inline QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Column names quoted for a statement's text, comma-separated.
inline QString quotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(quotedName(name));
    return quoted.join(u", ");
}
