// Reads the search index on a worker thread, through a read-only connection of its own opened by
// the file's name, and only when that name still leads to the file the program has open.
#pragma once

#include "store/file/FileIdentity.h"
#include "store/search/SearchLimits.h"

#include <QByteArray>

#include <atomic>
#include <memory>

class SearchIndex;

struct IndexReading {
    enum class Outcome { Read, Unsuitable, OtherFile, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    std::shared_ptr<SearchIndex> index;
};

// Reads the index of the file the name leads to, if it is the file of that identity. A table of
// a shape the index does not suit, or past its limits, is Unsuitable; one that cannot be read,
// Failed; and reading stops, Cancelled, once `cancelled` is set.
IndexReading readIndex(const QByteArray& fileName, FileIdentity file, SearchLimits limits,
                       const std::atomic_bool& cancelled);
