// The benchmark's request logs on a PostgreSQL server: one database a request file, copied in
// as tarvelo-new-db --server --from copies it, and kept while it holds as many requests.
#pragma once

#include <QString>

// The URI of the log copied from the directory's db, made on the server the maintenance URI
// names when it is missing or holds another number of requests.
QString serverLogFor(const QString& maintenance, const QString& directory, int rows);
