// How far the search index's 32-bit row positions and text offsets reach. A table of more rows,
// or a column whose distinct texts take more bytes, is not indexed: the statement lists it.
#pragma once

#include <QtGlobal>

#include <limits>

struct SearchLimits {
    qsizetype rows = std::numeric_limits<quint32>::max();
    // The distinct texts of one column, each with the NUL that ends it.
    qsizetype textBytes = std::numeric_limits<quint32>::max();
};

// Reading or following the table would pass the limits.
struct SearchLimitError {
};
