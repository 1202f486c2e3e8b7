// The statement that lists the requests, its five filter parameters and the patterns they take.
// The main window's list and the benchmark's floor both run it, so the floor measures what the
// program runs.
#pragma once

#include <QString>

namespace RequestList {

using namespace Qt::Literals::StringLiterals;

inline const QString Statement =
    u"Select Number,Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
    u"DateP,DateZ,Flag1 from T1 where ArtInd LIKE :aTXT and NameInd LIKE :nTXT and WhoInd "
    u"LIKE :wTXT and GdeInd LIKE :gTXT and Flag1 LIKE :Flag1 ;"_s;

// The statement's parameters, by the names it gives them.
inline const QString PartNumberParameter = u"aTXT"_s;
inline const QString NameParameter = u"nTXT"_s;
inline const QString CustomerParameter = u"wTXT"_s;
inline const QString SupplierParameter = u"gTXT"_s;
inline const QString StatusParameter = u"Flag1"_s;

// The pattern of a filter edit: requests whose search key contains the text's search key. The
// user's own % and _ stay wildcards: the filter text is not escaped.
QString containsPattern(const QString& filterText);
// The pattern of the status filter: item 0 (all) lists every status; items 1 to 5 the status
// codes 0 to 4.
QString statusPattern(int itemIndex);

} // namespace RequestList
