// The sale price worked out from the purchase price by a markup, exactly on whole cents, and
// the conversions of a price to cents and to its written text.
#include "editor/Markup.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// 2^63 - 1, or 9223372036854775807 cents: the top of the range that a result may still reach.
constexpr qint64 LargestCents = std::numeric_limits<qint64>::max();
// -2^63. Its magnitude is one more than LargestCents, so it cannot be negated within qint64.
constexpr qint64 SmallestCents = std::numeric_limits<qint64>::min();

// Reads by Russian rules, so the tables below write a fraction with a comma. A text that is no
// number leaves the optional empty, and value() then throws.
DecimalNumber percentOf(const QString& text)
{
    return readRegionalNumber(text, QLocale(QLocale::Russian, QLocale::Russia)).value();
}

} // namespace

// QTest runs each slot once per row of the _data slot that shares its name and matches the columns
// to QFETCH by name, so a column and its QFETCH are renamed together. The rows check types too,
// hence the LL on the cent counts: a plain int would not match a qint64 column.
class TestMarkup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marksUp_data();
    void marksUp();
    void refusesProductThatDoesNotFit_data();
    void refusesProductThatDoesNotFit();
    void centsOfPrice_data();
    void centsOfPrice();
    void centsOfEveryTwoDecimalPrice();
    void pointText_data();
    void pointText();
};

void TestMarkup::marksUp_data()
{
    QTest::addColumn<qint64>("priceCents");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<qint64>("expected");

    // 19.435 exactly; the product in doubles is 19.43499999…
    QTest::newRow("16.90 at 15") << 1690LL << u"15"_s << 1944LL;
    // 130 × 1.05 = 136.5, and the half goes up to 137.
    QTest::newRow("1.30 at 5") << 130LL << u"5"_s << 137LL;
    // 12345 × 1.05 = 12962.25, which rounds down.
    QTest::newRow("123.45 at 5") << 12345LL << u"5"_s << 12962LL;
    QTest::newRow("200.00 at 12,5") << 20000LL << u"12,5"_s << 22500LL;
    QTest::newRow("100.00 at 1e1") << 10000LL << u"1e1"_s << 11000LL;
    QTest::newRow("100.00 at 5") << 10000LL << u"5"_s << 10500LL;
    QTest::newRow("100.00 at 10") << 10000LL << u"10"_s << 11000LL;
    QTest::newRow("100.00 at 15") << 10000LL << u"15"_s << 11500LL;
    QTest::newRow("100.00 at 20") << 10000LL << u"20"_s << 12000LL;
    // A markup below -100 turns the price negative: 10000 × (1 - 1.5) = -5000.
    QTest::newRow("100.00 at -150") << 10000LL << u"-150"_s << -5000LL;
    QTest::newRow("100.00 at -100") << 10000LL << u"-100"_s << 0LL;
    QTest::newRow("9500000.00 at 10") << 950000000LL << u"10"_s << 1045000000LL;
    QTest::newRow("16.90 at 0") << 1690LL << u"0"_s << 1690LL;
    // Zero digits make the percentage zero whatever the exponent, so this must not be refused as
    // too large.
    QTest::newRow("16.90 at a zero of huge exponent") << 1690LL << u"0e400"_s << 1690LL;
    QTest::newRow("zero price") << 0LL << u"15"_s << 0LL;
    // Zero times any percentage is zero, although the same 1e400 is refused for a price of 100.00
    // below.
    QTest::newRow("zero price at a huge percentage") << 0LL << u"1e400"_s << 0LL;
    // -1690 × 1.15 = -1943.5, and the half moves away from zero to -1944.
    QTest::newRow("negative price away from zero") << -1690LL << u"15"_s << -1944LL;
    QTest::newRow("half a cent up") << 1LL << u"-50"_s << 1LL;
    // 1 × (1 - 1.5) = -0.5: the whole product is rounded, not the markup apart from the price.
    QTest::newRow("half a cent below zero") << 1LL << u"-150"_s << -1LL;
    // The product is a hair under 0.5. A double would drop the far digit, see exactly -50 and
    // round up to 1.
    QTest::newRow("just under half a cent") << 1LL << u"-50,0000000000000000000001"_s << 0LL;
    // The zeros add digits but no value, so a limit on the digit count alone would wrongly refuse
    // this.
    QTest::newRow("trailing zeros past any width")
        << 1690LL << u"15,000000000000000000000000000000000000000000"_s << 1944LL;
    QTest::newRow("leading zeros past any width")
        << 1690LL << u"000000000000000000000000000000000000000015"_s << 1944LL;
    // The price comes back unchanged, though multiplying it by 100 on the way would already
    // overflow 64 bits.
    QTest::newRow("largest count at 0") << LargestCents << u"0"_s << LargestCents;
}

void TestMarkup::marksUp()
{
    QFETCH(qint64, priceCents);
    QFETCH(QString, percent);
    QFETCH(qint64, expected);

    // The expected count is wrapped in an optional, so a refusal shows up as a mismatch.
    QCOMPARE(markedUpCents(priceCents, percentOf(percent)), std::optional<qint64>(expected));
}

void TestMarkup::refusesProductThatDoesNotFit_data()
{
    QTest::addColumn<qint64>("priceCents");
    QTest::addColumn<QString>("percent");

    QTest::newRow("1e400") << 10000LL << u"1e400"_s;
    // These digits alone still fit in a signed 128-bit integer, whose largest value is about
    // 1.7e38, but their product with 10000 does not.
    QTest::newRow("thirty-eight nines") << 10000LL << u"99999999999999999999999999999999999999"_s;
    // About 1e32 cents: within 128 bits, yet far beyond qint64.
    QTest::newRow("1e30") << 10000LL << u"1e30"_s;
    QTest::newRow("forty significant digits")
        << 1LL << u"1234567890123456789012345678901234567890"_s;
    // One percent more than the largest count is already out of range; the next row does the same
    // at the negative end.
    QTest::newRow("past the largest count") << LargestCents << u"1"_s;
    QTest::newRow("past the smallest count") << SmallestCents << u"1"_s;
}

void TestMarkup::refusesProductThatDoesNotFit()
{
    QFETCH(qint64, priceCents);
    QFETCH(QString, percent);

    QCOMPARE(markedUpCents(priceCents, percentOf(percent)), std::nullopt);
}

void TestMarkup::centsOfPrice_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("cents");

    QTest::newRow("16.9") << 16.9 << 1690LL;
    QTest::newRow("1.3") << 1.3 << 130LL;
    QTest::newRow("123.45") << 123.45 << 12345LL;
    // In doubles 0.29 × 100 is 28.999999999999996, which cutting off the fraction would turn into
    // 28.
    QTest::newRow("0.29") << 0.29 << 29LL;
    QTest::newRow("9999999.99") << 9999999.99 << 999999999LL;
    QTest::newRow("zero") << 0.0 << 0LL;
    QTest::newRow("negative") << -16.9 << -1690LL;
    // These are stored a hair below the half: the typed decimal is rounded, not the double.
    QTest::newRow("1.005 up") << 1.005 << 101LL;
    QTest::newRow("0.285 up") << 0.285 << 29LL;
    // 0.125 is exact in binary, so this is a true tie: -12.5 cents becomes -13.
    QTest::newRow("negative half away from zero") << -0.125 << -13LL;
    QTest::newRow("below the half") << 12.344 << 1234LL;
    QTest::newRow("tiny") << 1e-300 << 0LL;
    // A price with no count in qint64 gives 0, as do infinity and not-a-number below.
    QTest::newRow("beyond any count") << 1e300 << 0LL;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0LL;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0LL;
}

void TestMarkup::centsOfPrice()
{
    QFETCH(double, price);
    QFETCH(qint64, cents);

    QCOMPARE(centsOf(price), cents);
}

void TestMarkup::centsOfEveryTwoDecimalPrice()
{
    // Dividing exact integers gives the double nearest to the two-decimal price, the same double
    // that reading its text gives.
    const auto check = [](qint64 first, qint64 last) {
        // Both ends are included. A failed QCOMPARE returns from the lambda only, so the second
        // range is still checked after a mismatch in the first.
        for (qint64 cents = first; cents <= last; ++cents)
            QCOMPARE(centsOf(cents / 100.0), cents);
    };
    check(-100000, 100000);
    // The million prices from 9990000.00 to 9999999.99, where neighbouring doubles lie further
    // apart than in the first range.
    check(999000000, 999999999);
}

void TestMarkup::pointText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");

    QTest::newRow("two decimals") << 1250LL << u"12.50"_s;
    // Needs both a whole part of 0 and a fraction padded to two digits.
    QTest::newRow("cents only") << 5LL << u"0.05"_s;
    QTest::newRow("zero") << 0LL << u"0.00"_s;
    QTest::newRow("largest field price") << 999999900LL << u"9999999.00"_s;
    QTest::newRow("negative") << -1250LL << u"-12.50"_s;
    // -5 / 100 is 0 in integers, so the sign cannot come from the whole part.
    QTest::newRow("negative cents only") << -5LL << u"-0.05"_s;
    QTest::newRow("largest count") << LargestCents << u"92233720368547758.07"_s;
    // Taking the absolute value in qint64 would overflow here.
    QTest::newRow("smallest count") << SmallestCents << u"-92233720368547758.08"_s;
}

void TestMarkup::pointText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, text);

    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::pointText(cents), text);
}

QTEST_GUILESS_MAIN(TestMarkup)

#include "tst_markup.moc"
