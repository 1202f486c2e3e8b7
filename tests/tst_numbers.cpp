// Reading the numbers a user types, by the regional separators, into exact decimals, and the
// nearest double of such a decimal.
#include "common/Numbers.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Decimal comma, with the no-break space U+00A0 between groups.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
// Decimal point, with the comma between groups, so one comma means different things in the two
// locales.
const QLocale English(QLocale::English, QLocale::UnitedStates);

// Every double has a text of its own at 17 significant digits, so comparing the texts compares
// exactly, where QCOMPARE on doubles allows a relative difference of 1e-12.
QString exactText(double value)
{
    // Called for both the result and the expected value, so a difference in the last bit changes
    // the text and fails the comparison.
    return QString::number(value, 'g', 17);
}

} // namespace

// The table-driven tests pass a locale explicitly; only readsByDefaultLocale depends on the
// application-wide default, which it changes and cleanup puts back.
class TestNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void readsTypedText_data();
    void readsTypedText();
    void keepsEveryDigit_data();
    void keepsEveryDigit();
    void readsByDefaultLocale();
    void givesNearestDouble_data();
    void givesNearestDouble();

private:
    // A default-constructed QLocale takes the default of that moment, and this one is made with
    // the test object, before a test can change it.
    const QLocale m_startLocale;
};

// QTest calls this after every test function and every row, also when a check has returned early,
// so a changed default cannot leak into the next test.
void TestNumbers::cleanup()
{
    QLocale::setDefault(m_startLocale);
}

// Rows with isNumber false carry 0.0 only to fill the column; the test does not compare it.
void TestNumbers::readsTypedText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("ru comma") << Russian << u"12,5"_s << true << 12.5;
    QTest::newRow("ru point") << Russian << u"12.5"_s << false << 0.0;
    // Blanks are dropped at the ends only; one between digits makes the text no number.
    QTest::newRow("ru plain space inside") << Russian << u"1 000"_s << false << 0.0;
    QTest::newRow("ru group separator") << Russian << u"1\u00A0000"_s << false << 0.0;
    // The group separator rules the text out before blanks are dropped, and is no blank anyway.
    QTest::newRow("ru group separator at an end") << Russian << u"12,5\u00A0"_s << false << 0.0;
    QTest::newRow("ru spaces around") << Russian << u" 12,5 "_s << true << 12.5;
    QTest::newRow("ru tab and newline around") << Russian << u"\t12,5\n"_s << true << 12.5;
    // U+0001 and U+001F count as blanks at the ends, just as spaces, tabs and newlines do.
    QTest::newRow("ru control characters around") << Russian << u"\x01-150\x1f"_s << true << -150.0;
    QTest::newRow("ru minus") << Russian << u"-150"_s << true << -150.0;
    QTest::newRow("ru plus") << Russian << u"+7"_s << true << 7.0;
    QTest::newRow("ru leading zeros") << Russian << u"007"_s << true << 7.0;
    // Digits on one side of the separator are enough, whichever side it is; the separator alone is
    // refused below.
    QTest::newRow("ru no whole digits") << Russian << u",5"_s << true << 0.5;
    QTest::newRow("ru no fraction digits") << Russian << u"5,"_s << true << 5.0;
    QTest::newRow("ru separator alone") << Russian << u","_s << false << 0.0;
    QTest::newRow("ru empty") << Russian << u""_s << false << 0.0;
    QTest::newRow("ru blanks only") << Russian << u"   "_s << false << 0.0;
    QTest::newRow("ru sign alone") << Russian << u"-"_s << false << 0.0;
    QTest::newRow("ru two signs") << Russian << u"+-1"_s << false << 0.0;
    // The sign must touch the first digit, although blanks before the sign are accepted.
    QTest::newRow("ru space after the sign") << Russian << u"- 1"_s << false << 0.0;
    QTest::newRow("ru exponent") << Russian << u"1e1"_s << true << 10.0;
    QTest::newRow("ru capital exponent with plus") << Russian << u"1E+2"_s << true << 100.0;
    QTest::newRow("ru negative exponent") << Russian << u"2e-1"_s << true << 0.2;
    QTest::newRow("ru exponent after a fraction") << Russian << u"12,5e-1"_s << true << 1.25;
    // The exponent may follow a bare separator: "5," is 5, and 5 × 10^2 = 500.
    QTest::newRow("ru exponent after the separator") << Russian << u"5,e2"_s << true << 500.0;
    QTest::newRow("ru exponent without digits") << Russian << u"1e"_s << false << 0.0;
    QTest::newRow("ru exponent sign without digits") << Russian << u"1e-"_s << false << 0.0;
    QTest::newRow("ru exponent without digits before") << Russian << u"e5"_s << false << 0.0;
    QTest::newRow("ru percent sign") << Russian << u"10%"_s << false << 0.0;
    QTest::newRow("ru letters") << Russian << u"abc"_s << false << 0.0;
    // Only the first comma stands for the point; the second is left over.
    QTest::newRow("ru second comma") << Russian << u"12,5,3"_s << false << 0.0;
    // Only the ASCII digits count, although Unicode classes these as decimal digits too.
    QTest::newRow("ru arabic-indic digits") << Russian << u"\u0661\u0662"_s << false << 0.0;
    QTest::newRow("ru fullwidth digits") << Russian << u"\uFF11\uFF12"_s << false << 0.0;
    QTest::newRow("en point") << English << u"12.5"_s << true << 12.5;
    QTest::newRow("en comma") << English << u"12,5"_s << false << 0.0;
    // Refused outright rather than read as 1000 or as 1, so a grouped number cannot slip through
    // with a changed value.
    QTest::newRow("en group separator") << English << u"1,000"_s << false << 0.0;
    QTest::newRow("en no whole digits") << English << u".5"_s << true << 0.5;
    QTest::newRow("en second point") << English << u"1.2.3"_s << false << 0.0;
    // U+00A0 is not the group separator here, so the text fails only because that character is not
    // dropped as a blank.
    QTest::newRow("en no-break space is no blank") << English << u"12.5\u00A0"_s << false << 0.0;
}

void TestNumbers::readsTypedText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    const std::optional<DecimalNumber> number = readRegionalNumber(text, locale);
    QCOMPARE(number.has_value(), isNumber);
    // A refused text has no value to dereference; its row ends with the has_value check above.
    if (number)
        QCOMPARE(exactText(toDouble(*number)), exactText(value));
}

// The value is the digits taken as a whole number times ten to the exponent, with the sign kept
// apart. Neither leading nor trailing zeros are removed.
void TestNumbers::keepsEveryDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<int>("exponent");

    // 1250 × 10^-2 = 12.50: the trailing zero stays and is counted in the exponent.
    QTest::newRow("fraction") << u"12,50"_s << false << "1250"_ba << -2;
    // The zero before the comma stays in the digits too: 005 × 10^-2 = 0.05.
    QTest::newRow("negative with leading zeros") << u"-0,05"_s << true << "005"_ba << -2;
    // The typed exponent less the count of fraction digits: 3 - 1 = 2, so 15 × 10^2 = 1500.
    QTest::newRow("exponent less the fraction") << u"1,5e3"_s << false << "15"_ba << 2;
    QTest::newRow("beyond any double") << u"123456789012345678901234567890,5"_s << false
                                       << "1234567890123456789012345678905"_ba << -1;
}

void TestNumbers::keepsEveryDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, negative);
    QFETCH(QByteArray, digits);
    QFETCH(int, exponent);

    const std::optional<DecimalNumber> number = readRegionalNumber(text, Russian);
    // Returns on an empty optional, before the fields below are dereferenced.
    QVERIFY(number);
    QCOMPARE(number->negative, negative);
    QCOMPARE(number->digits, digits);
    QCOMPARE(number->exponent, exponent);
}

// Without a locale argument the default at the moment of the call decides: the same two texts swap
// their answers once the default changes.
void TestNumbers::readsByDefaultLocale()
{
    QLocale::setDefault(Russian);
    QVERIFY(readRegionalNumber(u"12,5"_s));
    QVERIFY(!readRegionalNumber(u"12.5"_s));

    QLocale::setDefault(English);
    QVERIFY(!readRegionalNumber(u"12,5"_s));
    QVERIFY(readRegionalNumber(u"12.5"_s));
}

void TestNumbers::givesNearestDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const double infinity = std::numeric_limits<double>::infinity();

    // 2^53 + 1 lies halfway between two doubles.
    QTest::newRow("tie to even") << u"9007199254740993"_s << 9007199254740992.0;
    // The 1 in the 28th decimal lifts the value over the halfway point, so the conversion may not
    // cut the digits short before it rounds.
    QTest::newRow("past the tie by a far digit")
        << u"9007199254740993.0000000000000000000000000001"_s << 9007199254740994.0;
    QTest::newRow("one tenth") << u"0.1"_s << 0.1;
    QTest::newRow("largest double")
        << u"1.7976931348623157e308"_s << std::numeric_limits<double>::max();
    // The smallest double is 2^-1074, about 4.94e-324, and 5e-324 is nearest to it.
    QTest::newRow("smallest double") << u"5e-324"_s << std::numeric_limits<double>::denorm_min();
    // The largest double is about 1.8e308; a value too large becomes an infinity of its own sign
    // and is still a number.
    QTest::newRow("overflow") << u"1e309"_s << infinity;
    QTest::newRow("negative overflow") << u"-1e309"_s << -infinity;
    // 2147483648 is 2^31, one more than a 32-bit int holds. Wrapped round, it would turn negative
    // and give 0 instead of infinity.
    QTest::newRow("exponent past int") << u"1e2147483648"_s << infinity;
    QTest::newRow("exponent of twenty digits") << u"-1e99999999999999999999"_s << -infinity;
    // The same excess on the negative side has to end at zero, not at infinity.
    QTest::newRow("negative exponent of twenty digits") << u"1e-99999999999999999999"_s << 0.0;
    QTest::newRow("underflow") << u"1e-400"_s << 0.0;
    QTest::newRow("negative underflow") << u"-1e-400"_s << -0.0;
    // Counting the zeros before the first significant digit would take this 1e-331 for large.
    QTest::newRow("underflow behind many zeros")
        << u"0."_s + QString(500, u'0') + u"1e170"_s << 0.0;
}

void TestNumbers::givesNearestDouble()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    const std::optional<DecimalNumber> number = readRegionalNumber(text, English);
    QVERIFY(number);
    // Compared as text, because the neighbouring doubles in the tie rows differ by far less than
    // the tolerance of QCOMPARE.
    QCOMPARE(exactText(toDouble(*number)), exactText(value));
}

QTEST_GUILESS_MAIN(TestNumbers)

#include "tst_numbers.moc"
