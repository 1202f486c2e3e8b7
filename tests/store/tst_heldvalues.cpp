// What a server will hold for a value of a request file, and how a stored value is written in
// the list of changes, at the edges a request file made by the program's schema cannot reach:
// byte sequences that only look like UTF-8, reals that look like integers, integers just past
// what a double holds, digits that are not how their number is written.
#include "store/values/ServerHeldValue.h"
#include "store/values/ValueLiterals.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// QTest::addColumn and QFETCH pass test values through QVariant, which needs these types known to
// the meta-type system.
Q_DECLARE_METATYPE(StoredValue)
Q_DECLARE_METATYPE(FieldType)

namespace {

// The storage is a parameter because the same bytes are written one way as a text and another as a
// blob. A string literal given here ends at its first NUL, so the samples hold none.
StoredValue storedText(const QByteArray& bytes, StoredValue::Storage storage)
{
    StoredValue value;
    value.storage = storage;
    value.bytes = bytes;
    return value;
}

StoredValue storedReal(double real)
{
    StoredValue value;
    value.storage = StoredValue::Storage::Real;
    value.real = real;
    return value;
}

StoredValue storedInteger(qint64 integer)
{
    StoredValue value;
    value.storage = StoredValue::Storage::Integer;
    value.integer = integer;
    return value;
}

// The program's reading of a stored value in a column of whole numbers or of prices: a number,
// or the stored text as it is.
FieldValue programReading(const StoredValue& stored, FieldType column)
{
    FieldValue read;
    read.isNull = false;
    // In a status column an integer is read as a number and anything else stays text, so "03"
    // reaches the conversion with both its digits.
    read.type =
        stored.storage == StoredValue::Storage::Integer ? FieldType::Integer : FieldType::Text;
    read.integer = stored.integer;
    read.text = stored.bytes;
    // A price is always read as a double: " 12" is trimmed and becomes 12.0, "1e3" becomes 1000.0,
    // and the integer 9007199254740993 becomes 9007199254740992.0. The stored bytes stay in the
    // text beside it.
    if (column == FieldType::Float) {
        read.type = FieldType::Float;
        read.real = stored.storage == StoredValue::Storage::Integer
                        ? double(stored.integer)
                        : stored.bytes.trimmed().toDouble();
    }
    return read;
}

} // namespace

class TestHeldValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each private slot as a test, and the slot of the same name ending in _data
    // fills its rows first.
    void writesEveryStoredValueApart_data();
    void writesEveryStoredValueApart();
    void changesOnlyWhatTheServerCannotHoldAsItIs_data();
    void changesOnlyWhatTheServerCannotHoldAsItIs();
};

void TestHeldValues::writesEveryStoredValueApart_data()
{
    using Storage = StoredValue::Storage;
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<QString>("literal");
    // The point must stay, or the real would look like the integer 3.
    QTest::newRow("a real that is whole") << storedReal(3.0) << u"3.0"_s;
    // The sum is not the double nearest to 0.3, and fewer than 17 digits would read back as
    // another number.
    QTest::newRow("a real of 17 digits") << storedReal(0.1 + 0.2) << u"0.30000000000000004"_s;
    // SQLite has no word for infinity; a literal this far beyond a double's range reads back as
    // one.
    QTest::newRow("an infinity") << storedReal(-std::numeric_limits<double>::infinity())
                                 << u"-9.0e+999"_s;
    QTest::newRow("a character of four bytes")
        << storedText("\xF0\x9F\x98\x80", Storage::Text) << u"'\U0001F600'"_s;
    // D0 opens a two-byte character and nothing follows, so A stays as it is and the lone byte is
    // escaped.
    QTest::newRow("a character cut off at the end")
        << storedText("A\xD0", Storage::Text) << u"'A\\xD0'"_s;
    // UTF-8 allows only the shortest form, and for U+0000 that is one zero byte.
    QTest::newRow("a NUL written in two bytes")
        << storedText("\xC0\x80", Storage::Text) << u"'\\xC0\\x80'"_s;
    // These bytes would decode to U+D800, a surrogate, which UTF-8 excludes.
    QTest::newRow("half a UTF-16 pair")
        << storedText("\xED\xA0\x80", Storage::Text) << u"'\\xED\\xA0\\x80'"_s;
    QTest::newRow("a tab, a return and DEL")
        << storedText("\t\r\x7F", Storage::Text) << u"'\\x09\\x0D\\x7F'"_s;
    QTest::newRow("an empty blob") << storedText({}, Storage::Blob) << u"X''"_s;
}

void TestHeldValues::writesEveryStoredValueApart()
{
    QFETCH(StoredValue, stored);
    QFETCH(QString, literal);
    QCOMPARE(storedValueLiteral(stored), literal);
}

void TestHeldValues::changesOnlyWhatTheServerCannotHoldAsItIs_data()
{
    using Storage = StoredValue::Storage;
    QTest::addColumn<FieldType>("column");
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a price of 2^53")
        << FieldType::Float << storedInteger(9007199254740992) << u"9007199254740992"_s << false;
    // The value lies halfway between two doubles and rounds to the even one, one less than was
    // stored, so it counts as changed.
    QTest::newRow("a price just past 2^53")
        << FieldType::Float << storedInteger(9007199254740993) << u"9007199254740992"_s << true;
    QTest::newRow("the greatest integer as a price")
        << FieldType::Float << storedInteger(std::numeric_limits<qint64>::max())
        << u"9223372036854775808"_s << true;
    QTest::newRow("a price with a blank before it")
        << FieldType::Float << storedText(" 12", Storage::Text) << u"12"_s << true;
    // Other digits for the same number are no change, while the blank in the row above is one.
    QTest::newRow("a price with an exponent")
        << FieldType::Float << storedText("1e3", Storage::Text) << u"1000"_s << false;
    QTest::newRow("a status of digits")
        << FieldType::Integer << storedText("-12", Storage::Text) << u"-12"_s << false;
    // Digits count as a status only when written as the integer itself would be; 3 is not written
    // 03, so -1 is held.
    QTest::newRow("a status with a leading zero")
        << FieldType::Integer << storedText("03", Storage::Text) << u"-1"_s << true;
    QTest::newRow("a status of minus zero")
        << FieldType::Integer << storedText("-0", Storage::Text) << u"-1"_s << true;
    // One more than the greatest 64-bit integer.
    QTest::newRow("a status past the integers")
        << FieldType::Integer << storedText("9223372036854775808", Storage::Text) << u"-1"_s
        << true;
}

void TestHeldValues::changesOnlyWhatTheServerCannotHoldAsItIs()
{
    QFETCH(FieldType, column);
    QFETCH(StoredValue, stored);
    QFETCH(QString, held);
    QFETCH(bool, changed);
    // The conversion gets both the raw value and the program's reading of it, as the two can
    // differ.
    const ServerHeldValue value = serverHeldValue(column, stored, programReading(stored, column));
    QCOMPARE(heldValueText(value), held);
    QCOMPARE(value.changed, changed);
}

QTEST_GUILESS_MAIN(TestHeldValues)
#include "tst_heldvalues.moc"
