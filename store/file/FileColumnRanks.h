// The ranks of one column of the request file's whole table, for sorting a long list.
#pragma once

#include "store/sort/ColumnRanks.h"

#include <QString>

#include <optional>

struct sqlite3;

// Nothing when the table's keys are not integers. Throws DbError when the file cannot be read.
std::optional<ColumnRanks> readColumnRanks(sqlite3* database, const QString& column);
