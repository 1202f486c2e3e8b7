// The filter as the LIKE patterns that decide which requests it lets through: the file's list
// statement binds them, the server's statements and the search index compare with them.
#pragma once

#include "store/RequestFilter.h"

#include <QByteArray>
#include <QString>

#include <array>

// The five patterns in the order the list compares them (part number, name, customer, supplier,
// status). A filter text matches the requests whose search key contains its search key, both
// respelt for the part number (store/values/PartNumberSpelling.h). The user's own % and _ stay
// wildcards; typed after a backslash they match themselves.
std::array<QString, 5> filterPatternTexts(const RequestFilter& filter);
// The same in UTF-8, as LIKE sees them.
std::array<QByteArray, 5> filterPatterns(const RequestFilter& filter);
