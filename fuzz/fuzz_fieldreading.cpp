// A table of one to three columns of any declared type, holding values of every storage class,
// read as the request store reads its list: every value of every row by its
// column's declared type, and each converted to text, integer, whole number, number and date.
// Nothing may crash; a date always reads as a valid date; a whole number is the integer the value
// reads as; and reading the rows by their keys (as the grid's list does, with or without waiting
// for the file) gives exactly what reading them whole gives.
//
// An input is lines of text (the corpus files show it):
//   line 1: the default locale: "ru" ru_RU, "en" en_US, anything else C;
//   line 2: the columns' declared types separated by "|"; "@N" is the N-th of DeclaredTypes;
//   then one line a row (three at most): its values separated by "|", each a letter and its
//   text: "n" NULL, "i" an integer, "r" a real number, "t" a text, "b" a blob; a value of
//   another letter is a text as it stands, and a missing one is NULL.
#include "fuzz/FuzzCheck.h"
#include "store/DbError.h"
#include "store/file/Connection.h"
#include "store/file/KeyedRows.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

#include <QByteArrayList>
#include <QLocale>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArrayList DeclaredTypes = {
    "INTEGER",
    "integer",
    "INTEGER NOT NULL",
    "INT",
    "FLOAT",
    "REAL",
    "DOUBLE PRECISION",
    "DATE",
    "date",
    "DATETIME",
    "VARCHAR(80)",
    "TEXT",
    "BLOB",
    "NUMERIC",
    "",
    "INTEGERS",
    "Dat",
    "Floaty",
    "REALLY",
    "DOUBLE",
};

constexpr int MostColumns = 3;
constexpr int MostRows = 3;

bool isTypeNameByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || byte >= 0x80;
}

// "@N" picks a type of the list; any other text is kept to letters, digits, blanks and bytes
// above ASCII: words SQLite takes as a type name, but no clause that could compute anything.
QByteArray declaredType(const QByteArray& text)
{
    if (text.startsWith('@'))
        return DeclaredTypes[std::abs(text.mid(1).toInt()) % DeclaredTypes.size()];
    QByteArray kept;
    for (const char c : text) {
        if (isTypeNameByte(c))
            kept += c;
    }
    return kept;
}

void bindValue(sqlite3_stmt* insert, int parameter, const QByteArray& cell)
{
    const QByteArray text = cell.mid(1);
    switch (cell.isEmpty() ? 'n' : cell[0]) {
    case 'n':
        sqlite3_bind_null(insert, parameter);
        break;
    case 'i':
        sqlite3_bind_int64(insert, parameter, std::strtoll(text.constData(), nullptr, 0));
        break;
    case 'r':
        sqlite3_bind_double(insert, parameter, std::strtod(text.constData(), nullptr));
        break;
    case 't':
        sqlite3_bind_text(insert, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    case 'b':
        sqlite3_bind_blob(insert, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_text(insert, parameter, cell.constData(), int(cell.size()), SQLITE_TRANSIENT);
        break;
    }
}

// Makes the table t of the key Number and the columns c0... and fills it; false when SQLite
// refuses the types or the values.
bool fillTable(Connection& connection, const QByteArrayList& types, const QByteArrayList& rows)
{
    QByteArray create = "create table t (Number integer primary key";
    QByteArray insertSql = "insert into t values (?1";
    for (int column = 0; column < types.size(); ++column) {
        create += ", c" + QByteArray::number(column) + ' ' + declaredType(types[column]);
        insertSql += ", ?" + QByteArray::number(column + 2);
    }
    try {
        connection.execute((create + ')').constData());
    } catch (const DbError&) {
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), (insertSql + ')').constData(), -1, &insert,
                           nullptr) != SQLITE_OK)
        return false;
    bool inserted = true;
    for (int row = 0; row < rows.size() && inserted; ++row) {
        const QByteArrayList cells = rows[row].split('|');
        sqlite3_bind_int64(insert, 1, row + 1);
        for (int column = 0; column < types.size(); ++column)
            bindValue(insert, column + 2, cells.value(column));
        inserted = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return inserted;
}

QLocale localeNamed(const QByteArray& name)
{
    if (name == "ru")
        return QLocale(u"ru_RU"_s);
    if (name == "en")
        return QLocale(u"en_US"_s);
    return QLocale::c();
}

// Everything the program can ask of a value, in one text; an error counts as what it says.
QString reading(const FieldValue& value)
{
    QString integer;
    QString number;
    bool readAsInteger = true;
    try {
        integer = QString::number(value.asInteger());
    } catch (const DbError& error) {
        integer = QString::fromUtf8(error.what());
        readAsInteger = false;
    }
    const std::optional<qint64> whole = value.wholeNumber();
    require(!whole || integer == QString::number(*whole),
            "a whole number is the integer the value reads as", integer);
    require(value.type == FieldType::Float || whole.has_value() == readAsInteger,
            "a value that reads as an integer is a whole number, and no other", integer);
    try {
        const double real = value.asFloat();
        number = QString::number(real, 'g', 17) + (std::signbit(real) ? u"-"_s : u"+"_s);
    } catch (const DbError& error) {
        number = QString::fromUtf8(error.what());
    }
    const QDate date = value.asDate();
    require(date.isValid(), "a value reads as a valid date");
    return QString::number(int(value.type)) + u'|' + QString::number(value.isNull) + u'|' +
           value.asString() + u'|' + integer + u'|' + number + u'|' + date.toString(Qt::ISODate);
}

QString columnName(int column)
{
    return column == 0 ? u"Number"_s : u"c"_s + QString::number(column - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayList lines =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    if (lines.size() < 2)
        return 0;
    QLocale::setDefault(localeNamed(lines[0]));
    const QByteArrayList types = lines[1].split('|').mid(0, MostColumns);
    const QByteArrayList rows = lines.mid(2, MostRows);

    // One database in memory for the whole run: opening one for every input would cost far more
    // than reading it. Each input makes its table anew.
    static Connection connection(u":memory:"_s);
    connection.open();
    connection.execute("drop table if exists t");
    if (!fillTable(connection, types, rows))
        return 0;

    QStringList columns;
    for (int column = 0; column <= types.size(); ++column)
        columns.append(columnName(column));
    Statement listing(connection.handle(),
                      u"select %1 from t order by Number"_s.arg(columns.join(u", ")));
    const QList<FieldType> columnTypes = listing.columnTypes();
    const ResultRows whole = ResultRows::readAll(listing);
    require(whole.count() == rows.size(), "every row is read");
    ListedKeys keys;
    for (int row = 0; row < whole.count(); ++row)
        keys.append(whole.value(row, 0).integer);
    // Rows asked for in order are read a run of keys at a time.
    const KeyedRows keyed(
        Statement(connection.handle(),
                  u"select %1 from t where Number = ?1"_s.arg(columns.join(u", "))),
        Statement(connection.handle(),
                  u"select %1 from t where Number between ?1 and ?2 order by Number"_s.arg(
                      columns.join(u", "))),
        columnTypes, 0, std::move(keys));
    require(keyed.count() == rows.size(), "every key is kept");

    for (int row = 0; row < whole.count(); ++row) {
        for (int column = 0; column <= types.size(); ++column) {
            const QString byWhole = reading(whole.value(row, column));
            const QString byKey = reading(keyed.value(row, column));
            require(byWhole == byKey, "a row read by its key reads as the row read whole",
                    columnName(column) + u": "_s + byWhole + u" and "_s + byKey);
            const QString forPainting = reading(keyed.valueWithoutWaiting(row, column));
            require(forPainting == byKey, "a read for painting of a free file reads the row",
                    columnName(column) + u": "_s + forPainting + u" and "_s + byKey);
        }
    }
    return 0;
}
