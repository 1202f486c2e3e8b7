/*
 * Opens the file by name, goes on only if it is the expected file and its table suits, then fills
 * a new index and finishes it before handing it over. The three exceptions caught here become
 * outcomes, and an index comes only with Read.
 */
#include "store/file/index/IndexReading.h"

#include "store/DbError.h"
#include "store/file/SameFileReading.h"
#include "store/file/index/FileIndexRows.h"
#include "store/file/index/SearchableTable.h"
#include "store/search/SearchIndex.h"

IndexReading readIndex(const QByteArray& fileName, FileIdentity file, SearchLimits limits,
                       const std::atomic_bool& cancelled)
{
    using Outcome = IndexReading::Outcome;
    const SameFileOpening opening = openSameFile(fileName, file);
    if (opening.outcome == SameFileOpening::Outcome::OtherFile)
        return {Outcome::OtherFile, nullptr};
    if (opening.outcome != SameFileOpening::Outcome::Opened)
        return {};
    // The pointer is borrowed: `opening` owns the connection and has to outlive the reading.
    sqlite3* opened = opening.database.get();
    try {
        if (!isSearchableTable(opened))
            return {Outcome::Unsuitable, nullptr};
        auto index = std::make_shared<SearchIndex>(limits);
        if (!FileIndexRows::appendAll(opened, *index, cancelled))
            return {Outcome::Cancelled, nullptr};
        index->finishReading();
        return {Outcome::Read, std::move(index)};
    } catch (const ShapeError&) {
        return {Outcome::Unsuitable, nullptr};
    } catch (const SearchLimitError&) {
        return {Outcome::Unsuitable, nullptr};
    } catch (const DbError&) {
        return {};
    }
}
