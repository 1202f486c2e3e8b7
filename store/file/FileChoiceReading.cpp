/*
 * Reads the three columns in one pass over the table and feeds them to the lists' columns.
 * suitsLists() first makes sure that raw bytes in byte order give what the statements would. The
 * rows then come in slices by rowid, each starting just after the last one read. Other programs
 * can write between two slices and nothing here notices it, so the caller has to compare the
 * file's state from before the reading.
 */
#include "store/file/FileChoiceReading.h"

#include "store/Schema.h"
#include "store/file/Statement.h"
#include "store/file/index/SearchableTable.h"
#include "store/values/FieldType.h"

#include <sqlite3.h>

#include <limits>

namespace {

// Requests read under one lock on the file: some tens of milliseconds of reading.
constexpr int SliceRows = 50000;

QString sliceSql()
{
    // Starting from a rowid lets each slice go straight to its first row, where an offset would
    // walk over all the earlier ones.
    return QStringLiteral("select rowid, %1, %2, %3 from %4 where rowid >= ?1 order by rowid "
                          "limit %5")
        .arg(ChoiceLists::columnOf(ChoiceList::Customers),
             ChoiceLists::columnOf(ChoiceList::Suppliers),
             ChoiceLists::columnOf(ChoiceList::Currencies), Schema::RequestTable)
        .arg(SliceRows);
}

bool isUtf8(sqlite3* database)
{
    Statement encoding(database, QStringLiteral("pragma encoding"));
    return encoding.step() &&
           qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(encoding.handle(), 0)),
                   "UTF-8") == 0;
}

// The statement reads the column as text and orders it by its bytes.
bool isPlainTextColumn(sqlite3* database, const QString& column)
{
    const char* declaredType = nullptr;
    const char* collation = nullptr;
    const int result = sqlite3_table_column_metadata(
        database, "main", Schema::RequestTable.toUtf8().constData(), column.toUtf8().constData(),
        &declaredType, &collation, nullptr, nullptr, nullptr);
    // The result is tested first, since after a failure there is no type or collation to compare.
    // Collation names ignore case in SQLite.
    return result == SQLITE_OK && fieldTypeOf(declaredType) == FieldType::Text &&
           qstricmp(collation, "BINARY") == 0;
}

bool suitsLists(sqlite3* database)
{
    // The slices go by rowid, so the table must have a plain one.
    if (!isPlainRowidTable(database) || !isUtf8(database))
        return false;
    for (ChoiceList list : AllChoiceLists) {
        if (!isPlainTextColumn(database, ChoiceLists::columnOf(list)))
            return false;
    }
    return true;
}

} // namespace

std::optional<ChoiceLists> readFileChoices(sqlite3* database, const std::atomic_bool& cancelled)
{
    if (!suitsLists(database))
        return std::nullopt;
    ChoiceLists choices;
    Statement slice(database, sliceSql());
    // The lowest possible value, as rowids can be negative.
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        // Looked at once a slice, so a cancelled reading still finishes the slice it is in.
        if (cancelled)
            return std::nullopt;
        sqlite3_bind_int64(slice.handle(), 1, from);
        int read = 0;
        qint64 last = from;
        while (slice.step()) {
            sqlite3_stmt* row = slice.handle();
            last = sqlite3_column_int64(row, 0);
            for (ChoiceList list : AllChoiceLists) {
                // After the rowid, the lists' columns in the lists' order.
                const int field = int(list) + 1;
                // Asking for the blob first keeps a text's bytes as they are.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, field));
                // The bytes belong to the statement and last only until its next step. NULL and an
                // empty text both have length 0; the storage tells them apart.
                choices.column(list).addRead(
                    slice.storageOf(field),
                    QByteArrayView(bytes, sqlite3_column_bytes(row, field)));
            }
            ++read;
        }
        // A statement that has been stepped must be reset before the next start can be bound.
        sqlite3_reset(slice.handle());
        // A short slice is the last: 120000 requests come as 50000, 50000 and 20000. Exactly 50000
        // take a second, empty slice. The other test keeps `last + 1` from overflowing.
        if (read < SliceRows || last == std::numeric_limits<qint64>::max())
            break;
        from = last + 1;
    }
    return choices;
}
