/*
 * Fills three in-memory columns of choices from the request table and adjusts them as requests are
 * written. read() first checks that the table fits, then walks it by rowid in slices, resetting
 * the statement after each and looking at the cancel flag before each. Afterwards follow() applies
 * a write to the columns, and texts() gives the choices of one.
 */
#include "store/file/StoredChoices.h"

#include "store/FieldType.h"
#include "store/Schema.h"
#include "store/file/SearchableTable.h"
#include "store/file/Statement.h"

#include <sqlite3.h>

#include <limits>

namespace {

// The order matters: read() fills m_columns by position in this array, while texts() and follow()
// index by the enum's value, so both must agree, and the select list of sliceSql() with them.
constexpr std::array<ChoiceList, 3> Lists{ChoiceList::Customers, ChoiceList::Suppliers,
                                          ChoiceList::Currencies};

// Requests read under one lock on the file: some tens of milliseconds of reading.
constexpr int SliceRows = 50000;

QString sliceSql()
{
    return QStringLiteral("select rowid, %1, %2, %3 from %4 where rowid >= ?1 order by rowid "
                          "limit %5")
        .arg(StoredChoices::columnOf(ChoiceList::Customers),
             StoredChoices::columnOf(ChoiceList::Suppliers),
             StoredChoices::columnOf(ChoiceList::Currencies), Schema::RequestTable)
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
    return result == SQLITE_OK && fieldTypeOf(declaredType) == FieldType::Text &&
           qstricmp(collation, "BINARY") == 0;
}

bool suitsLists(sqlite3* database)
{
    if (!isPlainRowidTable(database) || !isUtf8(database))
        return false;
    for (ChoiceList list : Lists) {
        if (!isPlainTextColumn(database, StoredChoices::columnOf(list)))
            return false;
    }
    return true;
}

} // namespace

QString StoredChoices::columnOf(ChoiceList list)
{
    switch (list) {
    case ChoiceList::Customers:
        return Schema::Customer;
    case ChoiceList::Suppliers:
        return Schema::Supplier;
    case ChoiceList::Currencies:
        break;
    }
    return Schema::Currency;
}

std::optional<StoredChoices> StoredChoices::read(sqlite3* database,
                                                 const std::atomic_bool& cancelled)
{
    if (!suitsLists(database))
        return std::nullopt;
    StoredChoices choices;
    Statement slice(database, sliceSql());
    // The smallest rowid possible, as SQLite allows negative ones.
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        if (cancelled)
            return std::nullopt;
        sqlite3_bind_int64(slice.handle(), 1, from);
        int read = 0;
        qint64 last = from;
        while (slice.step()) {
            sqlite3_stmt* row = slice.handle();
            last = sqlite3_column_int64(row, 0);
            for (int column = 0; column < int(Lists.size()); ++column) {
                const int field = column + 1;
                // Taken before the blob call, which may convert a number and so change the
                // reported type.
                const int storage = sqlite3_column_type(row, field);
                choices.m_columns[size_t(column)].addRead(storage, sqlite3_column_blob(row, field),
                                                          sqlite3_column_bytes(row, field));
            }
            ++read;
        }
        // Ends the slice's read, so that, outside a transaction, its lock is let go and another
        // program can write.
        sqlite3_reset(slice.handle());
        // 120000 requests take slices of 50000, 50000 and 20000, the short one ending the loop;
        // exactly 50000 take a second, empty slice. The largest rowid ends it too, since last + 1
        // would overflow.
        if (read < SliceRows || last == std::numeric_limits<qint64>::max())
            break;
        from = last + 1;
    }
    return choices;
}

std::optional<QStringList> StoredChoices::texts(ChoiceList list) const
{
    return m_columns[size_t(list)].texts();
}

void StoredChoices::follow(const WrittenRequest& written)
{
    // The old value is taken out before the new one goes in; a column absent from `before` or
    // `after` skips that half, so one absent from both keeps its choices.
    for (ChoiceList list : Lists) {
        const QString column = columnOf(list);
        ChoiceColumn& choices = m_columns[size_t(list)];
        if (written.before.contains(column))
            choices.remove(written.before.value(column));
        if (written.after.contains(column))
            choices.add(written.after.value(column));
    }
}
