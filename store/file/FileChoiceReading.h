// Reads the editor's three choice lists from the file: every request's customer, supplier and
// currency, as the lists' statements would see them.
#pragma once

#include "store/choices/ChoiceLists.h"

#include <atomic>
#include <optional>

struct sqlite3;

// Reads the three columns of every request, a slice at a time so that no lock on the file is
// held for long; nothing when the table does not suit the lists (another collation or type, a
// text encoding other than UTF-8) or `cancelled` is set. Throws DbError.
std::optional<ChoiceLists> readFileChoices(sqlite3* database, const std::atomic_bool& cancelled);
