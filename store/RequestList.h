// The statement that lists the requests, its five filter parameters and the patterns they take.
// The store's list and the benchmark's floor both run it, so the floor measures what the program
// runs. Only the store names the statement's parameters; everyone else gives a RequestFilter.
#pragma once

#include "store/RequestFilter.h"
#include "store/Statement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>

struct sqlite3;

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
// The pattern of the status filter: every status, or the one code.
QString statusPattern(std::optional<int> status);

// The statement's parameters for a filter, by name.
QHash<QString, QString> parameters(const RequestFilter& filter);
// The five patterns in the order the statement compares them (part number, name, customer,
// supplier, status), in UTF-8 as LIKE sees them.
std::array<QByteArray, 5> patterns(const RequestFilter& filter);
// The statement prepared on a connection with the filter bound. Throws DbError.
::Statement prepared(sqlite3* database, const RequestFilter& filter);
// Binds the filter to a statement that uses the list statement's parameters.
void bindFilter(::Statement& statement, const RequestFilter& filter);

} // namespace RequestList
