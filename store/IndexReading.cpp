/*
 * Builds a search index over a read-only connection of its own, after checking that the file
 * opened is the expected one and its table is searchable. The outcome tells how it went, and an
 * index is handed back only with Read; a partly filled one is dropped.
 */
#include "store/IndexReading.h"

#include "store/Connection.h"
#include "store/DbError.h"
#include "store/SearchIndex.h"
#include "store/SearchableTable.h"

#include <sqlite3.h>

namespace {

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};

} // namespace

IndexReading readIndex(const QByteArray& fileName, FileIdentity file, SearchLimits limits,
                       const std::atomic_bool& cancelled)
{
    using Outcome = IndexReading::Outcome;
    sqlite3* opened = nullptr;
    const int result =
        sqlite3_open_v2(fileName.constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite usually gives a handle even when opening
    // fails, and that handle must be closed too.
    const std::unique_ptr<sqlite3, DatabaseCloser> database(opened);
    if (result != SQLITE_OK)
        return {};
    // Once both are open, the same identity is the same file, whatever is renamed later.
    if (openFileIdentity(opened) != file)
        return {Outcome::OtherFile, nullptr};
    sqlite3_busy_timeout(opened, Connection::BusyTimeoutMs);
    try {
        if (!isSearchableTable(opened))
            return {Outcome::Unsuitable, nullptr};
        auto index = std::make_shared<SearchIndex>(limits);
        // False means that the reading was cancelled; failures arrive as the exceptions below.
        if (!index->read(opened, cancelled))
            return {Outcome::Cancelled, nullptr};
        return {Outcome::Read, std::move(index)};
    } catch (const ShapeError&) {
        return {Outcome::Unsuitable, nullptr};
    } catch (const SearchLimitError&) {
        return {Outcome::Unsuitable, nullptr};
    } catch (const DbError&) {
        return {};
    }
}
