// The editor's held choice lists against the three statements: a small request table in a random
// text encoding, with random declared types and collations for the three columns, holding values
// of every storage class. Wherever the held lists answer, each must be exactly the texts its
// statement gives as the program reads them; after random inserts, updates and deletes, each told
// to the lists by the values before and after it, they must still. A table the lists do not
// know may only be refused, never answered wrongly.
#include "fuzz/FuzzCheck.h"
#include "store/DbError.h"
#include "store/file/FileChoiceReading.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const Declarations[] = {
    "VARCHAR(100)", "VARCHAR(100)",        "VARCHAR(100)", "",
    "BLOB",         "TEXT COLLATE NOCASE", "INTEGER",      "VARCHAR(10) COLLATE RTRIM"};
const char* const Encodings[] = {"UTF-8", "UTF-8", "UTF-16le", "UTF-16be"};
constexpr std::array<ChoiceList, 3> Lists{ChoiceList::Customers, ChoiceList::Suppliers,
                                          ChoiceList::Currencies};

// Bytes that collide often: ASCII in both cases, a Cyrillic letter and its bytes apart, high
// bytes, a NUL and spaces.
const std::string_view Pieces[] = {"a", "A", "b", " ", "ё", "\xd1", "\x91", "\xff", {"\0", 1}};

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};

void execute(sqlite3* database, const QString& sql)
{
    sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void makeTable(sqlite3* database, FuzzedDataProvider& input)
{
    execute(database, u"pragma encoding = '%1'"_s.arg(
                          QString::fromLatin1(input.PickValueInArray(Encodings))));
    const auto declared = [&input] {
        return QString::fromUtf8(input.PickValueInArray(Declarations));
    };
    execute(database, u"create table T1 (Number INTEGER PRIMARY KEY, Who %1, Gde %2, Valuta %3, "
                      u"Flag1 INTEGER)"_s.arg(declared(), declared(), declared()));
}

std::string randomPieces(FuzzedDataProvider& input)
{
    std::string text;
    for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count)
        text += input.PickValueInArray(Pieces);
    return text;
}

void bindRandomValue(sqlite3_stmt* statement, int index, FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        sqlite3_bind_null(statement, index);
        break;
    case 1:
        sqlite3_bind_int64(statement, index, input.ConsumeIntegralInRange<int64_t>(-2, 2));
        break;
    case 2:
        sqlite3_bind_double(statement, index, input.ConsumeFloatingPoint<double>());
        break;
    case 3: {
        const std::string bytes = randomPieces(input);
        sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string text = randomPieces(input);
        sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The three columns of the request as the table stores them; none when there is no request.
StoredValues storedChoices(sqlite3* database, qint64 number)
{
    Statement row(database, u"select Who, Gde, Valuta from T1 where Number = ?1"_s);
    sqlite3_bind_int64(row.handle(), 1, number);
    StoredValues values;
    if (!row.step())
        return values;
    for (int column = 0; column < int(Lists.size()); ++column)
        values.insert(ChoiceLists::columnOf(Lists[size_t(column)]), row.storedValue(column));
    return values;
}

// Inserts, replaces or deletes the request with this key, and tells what it did.
WrittenRequest writeRow(sqlite3* database, FuzzedDataProvider& input)
{
    WrittenRequest written;
    written.key = input.ConsumeIntegralInRange<qint64>(1, 12);
    written.before = storedChoices(database, written.key);
    if (input.ConsumeIntegralInRange(0, 3) == 0) {
        execute(database, u"delete from T1 where Number = %1"_s.arg(written.key));
    } else {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(database,
                           "insert or replace into T1 (Number, Who, Gde, Valuta, Flag1) "
                           "values (?, ?, ?, ?, 0)",
                           -1, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
        sqlite3_bind_int64(raw, 1, written.key);
        for (int index = 2; index <= 4; ++index)
            bindRandomValue(raw, index, input);
        sqlite3_step(raw);
    }
    written.after = storedChoices(database, written.key);
    return written;
}

// The list as the program reads its statement: each value by the column's declared type, NULL
// left out.
QStringList statementTexts(sqlite3* database, ChoiceList list)
{
    Statement statement(
        database, u"SELECT DISTINCT %1 FROM T1 order by %1;"_s.arg(ChoiceLists::columnOf(list)));
    const ResultRows rows = ResultRows::readAll(statement);
    QStringList texts;
    for (int row = 0; row < rows.count(); ++row) {
        const FieldValue value = rows.value(row, 0);
        if (!value.isNull)
            texts.append(value.asString());
    }
    return texts;
}

void compare(sqlite3* database, const ChoiceLists& choices)
{
    for (ChoiceList list : Lists) {
        const std::optional<QStringList> held = choices.texts(list);
        if (!held)
            continue;
        const QStringList expected = statementTexts(database, list);
        require(*held == expected, "the held list is the statement's",
                u"held: ["_s + held->join(u"] ["_s) + u"]\nstatement: ["_s +
                    expected.join(u"] ["_s) + u']');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    const std::unique_ptr<sqlite3, DatabaseCloser> database(opened);
    makeTable(opened, input);
    for (int row = input.ConsumeIntegralInRange(0, 12); row > 0; --row)
        writeRow(opened, input);

    std::optional<ChoiceLists> choices;
    try {
        choices = readFileChoices(opened, std::atomic_bool(false));
    } catch (const DbError&) {
        return 0;
    }
    if (!choices)
        return 0;
    compare(opened, *choices);
    while (input.remaining_bytes() > 0) {
        choices->follow(writeRow(opened, input));
        compare(opened, *choices);
    }
    return 0;
}
