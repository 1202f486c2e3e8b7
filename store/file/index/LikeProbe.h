// Whether a connection's LIKE decides as the search index does: SQLite's own LIKE, folding A to Z
// and no other letter. PRAGMA case_sensitive_like, a LIKE defined by an extension (ICU's folds
// every letter) or a build of SQLite with other defaults make them differ, and then only the
// statement may list.
#pragma once

struct sqlite3;

// Asks the connection a few LIKE questions whose answers tell them apart; false when it answers
// any of them otherwise, or cannot be asked.
bool likeDecidesAsIndexed(sqlite3* database);
