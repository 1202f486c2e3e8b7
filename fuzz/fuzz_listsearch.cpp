// The search index against the list statement: a small request table of random declared types
// holding values of every storage class, random filter texts and a random status. Texts are often
// made of pieces of part numbers, so that the separators the part-number filter ignores come up
// on both sides. Wherever the index answers, it must list exactly the statement's rows in the
// statement's order; after random writes read again row by row, it must still. A table the index
// does not suit, or one past random limits, may only be refused, never answered wrongly.
// Each list is also sorted by a random column, up or down, both by the ranks of its own values
// and by the whole table's ranks looked up by key; both must give the order of a plain stable
// sort that compares the values as the grid shows them.
#include "fuzz/FuzzCheck.h"
#include "store/DbError.h"
#include "store/FilterPatterns.h"
#include "store/file/FileColumnRanks.h"
#include "store/file/ListStatement.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"
#include "store/file/index/FileIndexRows.h"
#include "store/file/index/SearchableTable.h"
#include "store/search/LikeMatching.h"
#include "store/search/SearchIndex.h"
#include "store/sort/ColumnRanks.h"
#include "store/sort/ValueRanking.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QCollator>
#include <QStringList>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const DeclaredTypes[] = {"VARCHAR(100)", "INTEGER", "REAL", "BLOB",  "",
                                     "TEXT",         "NUMERIC", "DATE", "FLOAT", "INT"};

// The request table's shapes: the usual one most of the time.
const char* const KeyDeclarations[] = {
    "Number INTEGER PRIMARY KEY",     "Number INTEGER PRIMARY KEY", "Number INTEGER PRIMARY KEY",
    "Number INTEGER PRIMARY KEY",     "Number INT PRIMARY KEY",     "Number INTEGER",
    "Number INTEGER PRIMARY KEY DESC"};

// Digits and a letter in both cases, the separators (a no-break space and an en dash also with
// their bytes apart), the wildcards and the escape character, a Cyrillic letter in both cases and
// its two bytes apart, a Cyrillic letter read as a Latin one and that Latin letter, and a NUL.
const std::string_view Pieces[] = {"0",      "9",        "8",    "w",  "W",      " ",      "-",
                                   ".",      "/",        "\t",   "\\", "\u00a0", "\xc2",   "\xa0",
                                   "\u2013", "\xe2\x80", "\x93", "%",  "_",      "ф",      "Ф",
                                   "\xd1",   "\x84",     "к",    "К",  "k",      {"\0", 1}};

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};

void execute(sqlite3* database, const QString& sql)
{
    sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void makeTable(sqlite3* database, FuzzedDataProvider& input)
{
    const auto type = [&input] { return QString::fromUtf8(input.PickValueInArray(DeclaredTypes)); };
    QString sql =
        u"create table T1 ("_s + QString::fromUtf8(input.PickValueInArray(KeyDeclarations));
    for (const char* column : {"Art", "Name", "Who", "Gde"}) {
        sql += u", %1 VARCHAR(100), %1Ind %2"_s.arg(QString::fromUtf8(column), type());
    }
    sql += u", Valuta VARCHAR(10), PriceZ FLOAT, PriceP FLOAT, Srok VARCHAR(8192), DateP DATE, "
           u"DateZ DATE, Flag1 %1)"_s.arg(type());
    if (input.ConsumeIntegralInRange(0, 15) == 0)
        sql += u" without rowid"_s;
    execute(database, sql);
}

std::string randomPieces(FuzzedDataProvider& input, int most)
{
    std::string text;
    for (int count = input.ConsumeIntegralInRange(0, most); count > 0; --count)
        text += input.PickValueInArray(Pieces);
    return text;
}

// Bytes that are now and then pieces of part numbers.
std::string randomBytes(FuzzedDataProvider& input, int most)
{
    return input.ConsumeBool() ? randomPieces(input, most) : input.ConsumeRandomLengthString(most);
}

void bindRandomValue(sqlite3_stmt* statement, int index, FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        sqlite3_bind_null(statement, index);
        break;
    case 1:
        sqlite3_bind_int64(statement, index, input.ConsumeIntegral<int64_t>());
        break;
    case 2:
        sqlite3_bind_int64(statement, index, input.ConsumeIntegralInRange<int64_t>(-5, 5));
        break;
    case 3:
        sqlite3_bind_double(statement, index, input.ConsumeFloatingPoint<double>());
        break;
    case 4: {
        const std::string bytes = randomBytes(input, 12);
        sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string text = randomBytes(input, 12);
        sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The columns a list is sorted by: a text, a number and a date of the table's fixed types, and
// search keys and the status of random ones.
const char* const SortedColumns[] = {"Art", "PriceZ", "DateP", "NameInd", "Flag1"};

// Texts sort by the user's language: code units in the C locale, the language's collation in the
// others.
const QLocale::Language Languages[] = {QLocale::C, QLocale::Russian, QLocale::English};

// Inserts, replaces or deletes the request with this key.
void writeRow(sqlite3* database, qint64 number, FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange(0, 4) == 0) {
        execute(database, u"delete from T1 where Number = %1"_s.arg(number));
        return;
    }
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(database,
                       "insert or replace into T1 (Number, ArtInd, NameInd, WhoInd, GdeInd, "
                       "Flag1, Art, PriceZ, DateP) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
    sqlite3_bind_int64(raw, 1, number);
    for (int index = 2; index <= 9; ++index)
        bindRandomValue(raw, index, input);
    sqlite3_step(raw);
}

// Mostly the index's own limits; now and then ones that a few rows or texts pass.
SearchLimits randomLimits(FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange(0, 7) != 0)
        return SearchLimits();
    return {input.ConsumeIntegralInRange<qsizetype>(0, 12),
            input.ConsumeIntegralInRange<qsizetype>(1, 64)};
}

qint64 randomNumber(FuzzedDataProvider& input)
{
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<qint64>(-3, 40)
                               : input.ConsumeIntegral<qint64>();
}

struct Filters {
    QStringList texts;
    int status = 0;
};

// The part number's text always, each other one half the time: a row's part number decides its
// listing more often then.
Filters randomFilters(FuzzedDataProvider& input)
{
    Filters filters;
    for (int index = 0; index < 4; ++index) {
        const std::string text =
            index == 0 || input.ConsumeBool() ? randomBytes(input, 6) : std::string();
        filters.texts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    filters.status = input.ConsumeIntegralInRange(0, 5);
    return filters;
}

RequestFilter requestFilter(const Filters& filters)
{
    RequestFilter filter{
        filters.texts[0], filters.texts[1], filters.texts[2], filters.texts[3], {}};
    if (filters.status > 0)
        filter.status = filters.status - 1;
    return filter;
}

SearchIndex::Patterns patternsOf(const Filters& filters)
{
    return filterPatterns(requestFilter(filters));
}

// The keys the list statement lists, in its order; nothing when it fails.
std::optional<std::vector<qint64>> statementKeys(sqlite3* database, const Filters& filters)
{
    try {
        Statement list = ListStatement::prepared(database, requestFilter(filters));
        std::vector<qint64> keys;
        while (list.step())
            keys.push_back(sqlite3_column_int64(list.handle(), 0));
        return keys;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::vector<qint64> indexKeys(const SearchIndex& index, const SearchIndex::Patterns& patterns)
{
    std::vector<qint64> keys;
    const auto rowIds = index.rowIds();
    for (const quint32 position : index.positionsMatching(patterns))
        keys.push_back(rowIds->at(position));
    return keys;
}

// The table's definition and every row's searched values, as SQL literals.
QString tableText(sqlite3* database)
{
    QString text;
    Statement rows(database, u"select sql from sqlite_schema where name = 'T1' union all "
                             u"select format('%d: %s %s %s %s %s', Number, quote(ArtInd), "
                             u"quote(NameInd), quote(WhoInd), quote(GdeInd), quote(Flag1)) "
                             u"from T1"_s);
    while (rows.step())
        text += QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(rows.handle(), 0))) +
                u'\n';
    return text;
}

QString describe(sqlite3* database, const SearchIndex::Patterns& patterns,
                 const std::vector<qint64>& expected, const std::vector<qint64>& listed)
{
    QString text = tableText(database) + u"patterns:"_s;
    for (const QByteArray& pattern : patterns)
        text += u' ' + QString::fromLatin1(pattern.toPercentEncoding());
    text += u"\nstatement:"_s;
    for (const qint64 key : expected)
        text += u' ' + QString::number(key);
    text += u"\nindex:"_s;
    for (const qint64 key : listed)
        text += u' ' + QString::number(key);
    return text;
}

void compare(sqlite3* database, const SearchIndex& index, const Filters& filters)
{
    const SearchIndex::Patterns patterns = patternsOf(filters);
    const int limit = sqlite3_limit(database, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    const bool fits =
        std::all_of(patterns.cbegin(), patterns.cend(),
                    [limit](const QByteArray& pattern) { return pattern.size() <= limit; });
    const std::optional<std::vector<qint64>> expected = statementKeys(database, filters);
    if (!fits)
        return; // the program runs the statement itself then
    require(expected.has_value(), "the statement runs whenever every pattern fits the limit",
            filters.texts.join(u" | "_s));
    const std::vector<qint64> listed = indexKeys(index, patterns);
    require(listed == *expected, "the index lists exactly the statement's rows",
            describe(database, patterns, *expected, listed));
}

// NULL first, then numbers and dates by value, texts as the language sorts them.
bool shownBefore(const FieldValue& left, const FieldValue& right, const QCollator& collator)
{
    if (left.isNull || right.isNull)
        return left.isNull && !right.isNull;
    switch (left.type) {
    case FieldType::Integer:
        return left.integer < right.integer;
    case FieldType::Float:
        return left.real < right.real;
    case FieldType::Date:
        return left.date < right.date;
    case FieldType::Text:
        break;
    }
    return collator.compare(QString::fromUtf8(left.text), QString::fromUtf8(right.text)) < 0;
}

std::vector<quint32> plainlySorted(const ResultRows& rows, int column, bool descending)
{
    std::vector<quint32> order(size_t(rows.count()));
    std::iota(order.begin(), order.end(), 0U);
    const QCollator collator;
    std::stable_sort(order.begin(), order.end(), [&](quint32 left, quint32 right) {
        const FieldValue a = rows.value(int(left), column);
        const FieldValue b = rows.value(int(right), column);
        return descending ? shownBefore(b, a, collator) : shownBefore(a, b, collator);
    });
    return order;
}

// The sorted column's value of each listed row, in the list's order, and the order expected.
QString sortingText(const ResultRows& rows, const QString& column, int sorted, bool descending,
                    const std::vector<quint32>& expected)
{
    QString text = column + (descending ? u" desc, "_s : u" asc, "_s) + QLocale().name() + u':';
    for (int row = 0; row < rows.count(); ++row) {
        const FieldValue value = rows.value(row, sorted);
        const QByteArray shown =
            value.isNull ? "NULL" : value.asString().toUtf8().toPercentEncoding();
        text += u" ["_s + QString::fromLatin1(shown) + u']';
    }
    text += u"\nexpected:"_s;
    for (const quint32 row : expected)
        text += u' ' + QString::number(row);
    return text;
}

void compareSorting(sqlite3* database, const Filters& filters, FuzzedDataProvider& input)
{
    const QString column = QString::fromUtf8(input.PickValueInArray(SortedColumns));
    const bool descending = input.ConsumeBool();
    QLocale::setDefault(QLocale(input.PickValueInArray(Languages)));
    std::optional<ResultRows> listed;
    int sorted = -1;
    try {
        Statement list = ListStatement::prepared(database, requestFilter(filters));
        sorted = int(list.columnNames().indexOf(column));
        listed = ResultRows::readAll(list);
    } catch (const DbError&) {
        return;
    }
    const std::vector<quint32> expected = plainlySorted(*listed, sorted, descending);

    ValueRanking ranking(listed->type(sorted));
    for (int row = 0; row < listed->count(); ++row)
        ranking.add(listed->value(row, sorted));
    require(stableOrderByRank(ranking.ranks(), descending) == expected,
            "a list sorted by its own values sorts as a plain stable sort",
            sortingText(*listed, column, sorted, descending, expected));

    const std::optional<ColumnRanks> table = readColumnRanks(database, column);
    if (!table || listed->type(0) != FieldType::Integer)
        return;
    std::vector<quint32> ranks;
    ColumnRanks::Lookup lookup(*table);
    for (int row = 0; row < listed->count(); ++row)
        ranks.push_back(lookup.rankOf(listed->value(row, 0).integer));
    require(stableOrderByRank(ranks, descending) == expected,
            "a list sorted by the table's ranks sorts as a plain stable sort",
            sortingText(*listed, column, sorted, descending, expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    const std::unique_ptr<sqlite3, DatabaseCloser> database(opened);
    sqlite3_limit(opened, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, input.ConsumeIntegralInRange(2, 40));
    makeTable(opened, input);
    const int rows = input.ConsumeIntegralInRange(0, 12);
    for (int row = 0; row < rows; ++row)
        writeRow(opened, randomNumber(input), input);

    SearchIndex index(randomLimits(input));
    try {
        if (!isSearchableTable(opened) ||
            !FileIndexRows::appendAll(opened, index, std::atomic_bool(false)))
            return 0;
        index.finishReading();
    } catch (const ShapeError&) {
        return 0;
    } catch (const SearchLimitError&) {
        return 0;
    } catch (const DbError&) {
        return 0;
    }
    // As the program does, the rows its writes changed are read again by the rowids SQLite
    // reports.
    std::vector<qint64> changed;
    sqlite3_update_hook(
        opened,
        [](void* rows, int, const char*, const char*, sqlite3_int64 rowid) {
            static_cast<std::vector<qint64>*>(rows)->push_back(rowid);
        },
        &changed);
    while (input.remaining_bytes() > 0) {
        const Filters filters = randomFilters(input);
        compare(opened, index, filters);
        compareSorting(opened, filters, input);
        const int writes = input.ConsumeIntegralInRange(0, 3);
        for (int write = 0; write < writes; ++write)
            writeRow(opened, randomNumber(input), input);
        try {
            for (const qint64 rowid : changed)
                FileIndexRows::reread(opened, index, rowid);
        } catch (const ShapeError&) {
            return 0;
        } catch (const SearchLimitError&) {
            return 0;
        }
        changed.clear();
    }
    return 0;
}
