// The names of the request table in ./db and of its columns. They are stored data, so they keep
// their spelling whatever the code around them is called; the statements spell them the same way.
#pragma once

#include <QString>

namespace Schema {

using namespace Qt::Literals::StringLiterals;

inline const QString RequestTable = u"T1"_s;

inline const QString Number = u"Number"_s;   // the request's key
inline const QString Art = u"Art"_s;         // part number
inline const QString ArtInd = u"ArtInd"_s;   // search key of the part number
inline const QString Name = u"Name"_s;       // name of the part
inline const QString NameInd = u"NameInd"_s; // search key of the name
inline const QString Who = u"Who"_s;         // customer: who asked
inline const QString WhoInd = u"WhoInd"_s;   // search key of the customer
inline const QString Gde = u"Gde"_s;         // supplier: where the part was found
inline const QString GdeInd = u"GdeInd"_s;   // search key of the supplier
inline const QString Valuta = u"Valuta"_s;   // currency
inline const QString PriceZ = u"PriceZ"_s;   // purchase price
inline const QString PriceP = u"PriceP"_s;   // sale price
inline const QString Srok = u"Srok"_s;       // delivery terms and other conditions
inline const QString DateP = u"DateP"_s;     // date the price was learnt
inline const QString DateZ = u"DateZ"_s;     // date of the request
inline const QString Flag1 = u"Flag1"_s;     // status code

} // namespace Schema
