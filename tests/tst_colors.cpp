// The colour values and their text in the settings file: the names, the numbers, and the
// colours they are painted with.
#include "common/Colors.h"

#include <QSet>
#include <QTest>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table below. The view points at a string literal, which lasts as long as the
// program, so the whole table can be constexpr and owns no memory.
struct Named {
    QStringView name;
    ColorValue value;
};

// Theme colours are stored as small negative numbers in an unsigned 32-bit value, so the
// subtraction wraps on purpose: negative(1) is 0xFFFFFFFF and negative(11) is 0xFFFFFFF5.
constexpr ColorValue negative(ColorValue magnitude)
{
    return 0 - magnitude;
}

// Plain colours hold blue, green and red from the high byte down, so clMaroon, 0x00000080, is a
// dark red. The plain rows must stay first and in this order, because listsPlainColorsInOrder()
// takes them by index. In the negative rows a prefix moves the number by 32, 64 or 96: clText is
// -7, clNormalText -39, clDisabledText -71, clActiveText -103. Numbers -11 and -13 have no row:
// the unprefixed names clBackground and clHighlight already belong to 0x80000001 and 0x8000000D.
constexpr Named NamedColors[] = {
    {u"clBlack", 0x00000000},
    {u"clMaroon", 0x00000080},
    {u"clGreen", 0x00008000},
    {u"clOlive", 0x00008080},
    {u"clNavy", 0x00800000},
    {u"clPurple", 0x00800080},
    {u"clTeal", 0x00808000},
    {u"clGray", 0x00808080},
    {u"clSilver", 0x00C0C0C0},
    {u"clRed", 0x000000FF},
    {u"clLime", 0x0000FF00},
    {u"clYellow", 0x0000FFFF},
    {u"clBlue", 0x00FF0000},
    {u"clFuchsia", 0x00FF00FF},
    {u"clAqua", 0x00FFFF00},
    {u"clWhite", 0x00FFFFFF},
    {u"clMoneyGreen", 0x00C0DCC0},
    {u"clSkyBlue", 0x00F0CAA6},
    {u"clCream", 0x00F0FBFF},
    {u"clMedGray", 0x00A4A0A0},
    {u"clNone", 0x1FFFFFFF},
    {u"clDefault", 0x20000000},
    {u"clScrollBar", 0x80000000},
    {u"clBackground", 0x80000001},
    {u"clActiveCaption", 0x80000002},
    {u"clInactiveCaption", 0x80000003},
    {u"clMenu", 0x80000004},
    {u"clWindow", 0x80000005},
    {u"clWindowFrame", 0x80000006},
    {u"clMenuText", 0x80000007},
    {u"clWindowText", 0x80000008},
    {u"clCaptionText", 0x80000009},
    {u"clActiveBorder", 0x8000000A},
    {u"clInactiveBorder", 0x8000000B},
    {u"clAppWorkspace", 0x8000000C},
    {u"clHighlight", 0x8000000D},
    {u"clHighlightText", 0x8000000E},
    {u"clBtnFace", 0x8000000F},
    {u"clBtnShadow", 0x80000010},
    {u"clGrayText", 0x80000011},
    {u"clBtnText", 0x80000012},
    {u"clInactiveCaptionText", 0x80000013},
    {u"clBtnHighlight", 0x80000014},
    {u"cl3DDkShadow", 0x80000015},
    {u"cl3DLight", 0x80000016},
    {u"clInfoText", 0x80000017},
    {u"clInfoBk", 0x80000018},
    {u"clHotLight", 0x8000001A},
    {u"clGradientActiveCaption", 0x8000001B},
    {u"clGradientInactiveCaption", 0x8000001C},
    {u"clMenuHighlight", 0x8000001D},
    {u"clMenuBar", 0x8000001E},
    {u"clForm", 0x8000001F},
    {u"clForeground", negative(1)},
    {u"clButton", negative(2)},
    {u"clLight", negative(3)},
    {u"clMidlight", negative(4)},
    {u"clDark", negative(5)},
    {u"clMid", negative(6)},
    {u"clText", negative(7)},
    {u"clBrightText", negative(8)},
    {u"clButtonText", negative(9)},
    {u"clBase", negative(10)},
    {u"clShadow", negative(12)},
    {u"clHighlightedText", negative(14)},
    {u"clNormalForeground", negative(33)},
    {u"clNormalButton", negative(34)},
    {u"clNormalLight", negative(35)},
    {u"clNormalMidlight", negative(36)},
    {u"clNormalDark", negative(37)},
    {u"clNormalMid", negative(38)},
    {u"clNormalText", negative(39)},
    {u"clNormalBrightText", negative(40)},
    {u"clNormalButtonText", negative(41)},
    {u"clNormalBase", negative(42)},
    {u"clNormalBackground", negative(43)},
    {u"clNormalShadow", negative(44)},
    {u"clNormalHighlight", negative(45)},
    {u"clNormalHighlightedText", negative(46)},
    {u"clDisabledForeground", negative(65)},
    {u"clDisabledButton", negative(66)},
    {u"clDisabledLight", negative(67)},
    {u"clDisabledMidlight", negative(68)},
    {u"clDisabledDark", negative(69)},
    {u"clDisabledMid", negative(70)},
    {u"clDisabledText", negative(71)},
    {u"clDisabledBrightText", negative(72)},
    {u"clDisabledButtonText", negative(73)},
    {u"clDisabledBase", negative(74)},
    {u"clDisabledBackground", negative(75)},
    {u"clDisabledShadow", negative(76)},
    {u"clDisabledHighlight", negative(77)},
    {u"clDisabledHighlightedText", negative(78)},
    {u"clActiveForeground", negative(97)},
    {u"clActiveButton", negative(98)},
    {u"clActiveLight", negative(99)},
    {u"clActiveMidlight", negative(100)},
    {u"clActiveDark", negative(101)},
    {u"clActiveMid", negative(102)},
    {u"clActiveText", negative(103)},
    {u"clActiveBrightText", negative(104)},
    {u"clActiveButtonText", negative(105)},
    {u"clActiveBase", negative(106)},
    {u"clActiveBackground", negative(107)},
    {u"clActiveShadow", negative(108)},
    {u"clActiveHighlight", negative(109)},
    {u"clActiveHighlightedText", negative(110)},
};

// The number of leading rows of NamedColors that are plain colours: clBlack up to clMedGray,
// ending just before clNone.
constexpr int PlainColorCount = 20;

// Every role of every group a different colour, so that a wrong role or group shows.
QPalette paletteOfDistinctColors()
{
    QPalette palette;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
    // Red tells the role and green the group: Active gets 40, Inactive 110, Disabled 180. Text is
    // role 6, so it is (72, 40, 99) when active and (72, 180, 99) when disabled. With steps of 12,
    // red stays within 255 up to role 21.
    for (int group = 0; group < int(std::size(groups)); ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole lies inside the range the loop counts through, but it is no role to paint
            // with.
            if (role != QPalette::NoRole)
                palette.setColor(groups[group], QPalette::ColorRole(role),
                                 QColor(role * 12, 40 + group * 70, 99));
        }
    }
    return palette;
}

} // namespace

// QTest runs the private slots as tests in the order they are declared. A slot ending in _data is
// no test itself: it fills the table for the slot of the same name, which then runs once for each
// row, so the two names must change together.
class TestColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesEachValueOnce();
    void writesAndReadsNames_data();
    void writesAndReadsNames();
    void writesOtherValuesInHex_data();
    void writesOtherValuesInHex();
    void namesNoNeighbourOfANamedValue();
    void readsText_data();
    void readsText();
    void takesValueOfQColor_data();
    void takesValueOfQColor();
    void paintsWithPalette_data();
    void paintsWithPalette();
    void listsPlainColorsInOrder();
};

// Guards the list the other tests are built from.
void TestColors::namesEachValueOnce()
{
    QSet<ColorValue> values;
    QSet<QString> lowerCaseNames;
    // A set keeps a duplicate only once, so a repeated value or name makes its set smaller than
    // the table. Names are compared in lower case because they are read without regard to case:
    // two names differing only in case could not be told apart.
    for (const Named& named : NamedColors) {
        values.insert(named.value);
        lowerCaseNames.insert(named.name.toString().toLower());
    }
    // 20 plain colours, clNone and clDefault, 31 system colours and 54 negative theme colours make
    // 107. A row added to the table needs all three numbers here raised.
    QCOMPARE(std::size(NamedColors), size_t(107));
    QCOMPARE(values.size(), 107);
    QCOMPARE(lowerCaseNames.size(), 107);
}

void TestColors::writesAndReadsNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ColorValue>("value");

    // The temporary UTF-8 bytes live until the end of the statement, which is enough because
    // newRow() copies the tag.
    for (const Named& named : NamedColors)
        QTest::newRow(named.name.toUtf8().constData()) << named.name.toString() << named.value;
}

void TestColors::writesAndReadsNames()
{
    QFETCH(QString, name);
    QFETCH(ColorValue, value);

    QCOMPARE(colorToText(value), name);
    // Writing must give the exact spelling of the table, while reading has to accept any case.
    for (const QString& text : {name, name.toLower(), name.toUpper()}) {
        const std::optional<ColorValue> read = colorFromText(text);
        // Checked first, because a failed check leaves the function before the empty optional is
        // dereferenced.
        QVERIFY2(read, qPrintable(text));
        QCOMPARE(*read, value);
    }
}

void TestColors::writesOtherValuesInHex_data()
{
    QTest::addColumn<ColorValue>("value");
    QTest::addColumn<QString>("text");

    // The low byte is red: 1, 2, 3 for red, green, blue gives 03 02 01 when written from the high
    // byte down. The text always has eight digits, leading zeros included.
    QTest::newRow("red 1, green 2, blue 3") << ColorValue(0x00030201) << u"$00030201"_s;
    QTest::newRow("plain, unnamed") << ColorValue(0x00123456) << u"$00123456"_s;
    QTest::newRow("hex letters upper case") << ColorValue(0x00ABCDEF) << u"$00ABCDEF"_s;
    QTest::newRow("top byte set") << ColorValue(0x01000000) << u"$01000000"_s;
    QTest::newRow("largest positive") << ColorValue(0x7FFFFFFF) << u"$7FFFFFFF"_s;
    // The gap in the system colours, between clInfoBk at 0x80000018 and clHotLight at 0x8000001A.
    QTest::newRow("no system colour 25") << ColorValue(0x80000019) << u"$80000019"_s;
    QTest::newRow("unprefixed Background") << negative(11) << u"$FFFFFFF5"_s;
    // 4294967296 - 1000 = 4294966296, which is FFFFFC18 in hex.
    QTest::newRow("negative, unnamed") << negative(1000) << u"$FFFFFC18"_s;
    // $FFFFFFFF is -1, clForeground.
    QTest::newRow("past the last theme role") << negative(111) << u"$FFFFFF91"_s;
}

void TestColors::writesOtherValuesInHex()
{
    QFETCH(ColorValue, value);
    QFETCH(QString, text);

    QCOMPARE(colorToText(value), text);
    const std::optional<ColorValue> read = colorFromText(text);
    QVERIFY(read);
    QCOMPARE(*read, value);
}

// A name too many, e.g. a Background without a prefix, would show here.
void TestColors::namesNoNeighbourOfANamedValue()
{
    QSet<ColorValue> named;
    for (const Named& color : NamedColors)
        named.insert(color.value);

    // The value just below clNone and the one just above clDefault; these two names are themselves
    // adjacent.
    QList<ColorValue> neighbours = {0x1FFFFFFE, 0x20000001};
    // The named system colours end at index 31, so this covers the gap at 25 and 32 values past
    // the end.
    for (ColorValue index = 0; index < 64; ++index)
        neighbours.append(0x80000000 + index);
    // The named theme colours end at -110. Going on to -128 covers the holes between the groups,
    // such as -15 to -32, and some values past the last one.
    for (ColorValue magnitude = 1; magnitude <= 128; ++magnitude)
        neighbours.append(negative(magnitude));

    for (ColorValue value : std::as_const(neighbours)) {
        // Named values are left to writesAndReadsNames(). What remains must be written as a number
        // and come back unchanged.
        if (named.contains(value))
            continue;
        const QString text = colorToText(value);
        QVERIFY2(text.startsWith(u'$'), qPrintable(text));
        // value_or() keeps a failed read from dereferencing an empty optional.
        QCOMPARE(colorFromText(text).value_or(ColorNone), value);
    }
}

void TestColors::readsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isColor");
    QTest::addColumn<ColorValue>("value");

    // The rows accepted as colours. Decimals may be signed or unsigned 32-bit numbers, from
    // -2147483648 to 4294967295, so the same colour can be written both ways.
    QTest::newRow("name in mixed case") << u"cLrEd"_s << true << ColorValue(0x000000FF);
    QTest::newRow("decimal") << u"255"_s << true << ColorValue(0x000000FF);
    QTest::newRow("decimal with plus") << u"+255"_s << true << ColorValue(0x000000FF);
    QTest::newRow("decimal leading zeros") << u"000255"_s << true << ColorValue(0x000000FF);
    // 4294967296 - 2147483643 = 2147483653, which is 0x80000005, clWindow.
    QTest::newRow("negative decimal") << u"-2147483643"_s << true << ColorValue(0x80000005);
    QTest::newRow("minus one") << u"-1"_s << true << ColorValue(0xFFFFFFFF);
    QTest::newRow("minus zero") << u"-0"_s << true << ColorValue(0);
    QTest::newRow("lowest decimal") << u"-2147483648"_s << true << ColorValue(0x80000000);
    QTest::newRow("highest decimal") << u"4294967295"_s << true << ColorValue(0xFFFFFFFF);
    QTest::newRow("hex") << u"$000000FF"_s << true << ColorValue(0x000000FF);
    QTest::newRow("short hex in lower case") << u"$ff"_s << true << ColorValue(0x000000FF);
    QTest::newRow("hex of one digit") << u"$0"_s << true << ColorValue(0);
    QTest::newRow("highest hex") << u"$FFFFFFFF"_s << true << ColorValue(0xFFFFFFFF);
    // Only the first 255 characters count.
    QTest::newRow("digit beyond the cut") << QString(255, u'0') + u"1"_s << true << ColorValue(0);
    // The x is character 256, so it is cut off before it can spoil the number; the 255 zeros left
    // read as 0.
    QTest::newRow("garbage beyond the cut") << QString(255, u'0') + u"x"_s << true << ColorValue(0);

    // From here on the text is no colour. The value column is only a filler, which readsText()
    // does not compare.
    QTest::newRow("word") << u"red"_s << false << ColorValue(0);
    QTest::newRow("empty") << u""_s << false << ColorValue(0);
    QTest::newRow("name and a letter") << u"clRedd"_s << false << ColorValue(0);
    QTest::newRow("blank before a name") << u" clRed"_s << false << ColorValue(0);
    QTest::newRow("blank after a name") << u"clRed "_s << false << ColorValue(0);
    QTest::newRow("blank before a number") << u" 255"_s << false << ColorValue(0);
    QTest::newRow("accented letter") << u"clR\u00E9d"_s << false << ColorValue(0);
    // Unicode case folding would take these for clInfoBk and clBlack.
    QTest::newRow("dotted capital I") << u"cl\u0130nfoBk"_s << false << ColorValue(0);
    QTest::newRow("Kelvin sign") << u"clBlac\u212A"_s << false << ColorValue(0);
    QTest::newRow("digits and a letter") << u"12x"_s << false << ColorValue(0);
    QTest::newRow("sign alone") << u"-"_s << false << ColorValue(0);
    QTest::newRow("two signs") << u"+-1"_s << false << ColorValue(0);
    // One below the lowest signed 32-bit number; the next row is one above the highest unsigned
    // one.
    QTest::newRow("below the lowest") << u"-2147483649"_s << false << ColorValue(0);
    QTest::newRow("above the highest") << u"4294967296"_s << false << ColorValue(0);
    // Wraps to 0 in 64 bits if the range is checked only at the end.
    QTest::newRow("twenty digits") << u"18446744073709551616"_s << false << ColorValue(0);
    QTest::newRow("decimal point") << u"1.5"_s << false << ColorValue(0);
    // Unicode counts these as digits too, but only 0 to 9 are accepted.
    QTest::newRow("arabic-indic digits") << u"\u0661\u0662"_s << false << ColorValue(0);
    QTest::newRow("fullwidth digits") << u"\uFF11\uFF12"_s << false << ColorValue(0);
    QTest::newRow("dollar alone") << u"$"_s << false << ColorValue(0);
    QTest::newRow("nine hex digits") << u"$123456789"_s << false << ColorValue(0);
    // The value would fit, but hex is limited to eight digits, leading zeros included, unlike the
    // decimal 000255 above.
    QTest::newRow("nine hex digits, leading zero") << u"$0000000FF"_s << false << ColorValue(0);
    QTest::newRow("hex letter past F") << u"$FG"_s << false << ColorValue(0);
    QTest::newRow("signed hex") << u"$-1"_s << false << ColorValue(0);
    QTest::newRow("blank after the dollar") << u"$ FF"_s << false << ColorValue(0);
    QTest::newRow("0x prefix") << u"0xFF"_s << false << ColorValue(0);
    // 300 characters: the cut at 255 still leaves 250 of the x's after the name, so it must not be
    // taken for clRed.
    QTest::newRow("name cut short") << u"clRed"_s + QString(295, u'x') << false << ColorValue(0);
    // 5242880 characters of two bytes each. The 255 nines left by the cut are still far out of
    // range.
    QTest::newRow("ten megabytes of nines")
        << QString(5 * 1024 * 1024, u'9') << false << ColorValue(0);
}

void TestColors::readsText()
{
    QFETCH(QString, text);
    QFETCH(bool, isColor);
    QFETCH(ColorValue, value);

    const std::optional<ColorValue> read = colorFromText(text);
    QCOMPARE(read.has_value(), isColor);
    // A rejected text has no value to compare.
    if (read)
        QCOMPARE(*read, value);
}

void TestColors::takesValueOfQColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<ColorValue>("value");

    QTest::newRow("red 1, green 2, blue 3") << QColor(1, 2, 3) << ColorValue(0x00030201);
    QTest::newRow("white") << QColor(Qt::white) << ColorValue(0x00FFFFFF);
    // 10, 20, 30 are 0A, 14, 1E in hex, stored with blue highest: 0x001E140A.
    QTest::newRow("alpha dropped") << QColor(10, 20, 30, 128) << ColorValue(0x001E140A);
    // Hue 240 at full saturation and brightness is pure blue. The colour must be converted to RGB
    // before its parts are read.
    QTest::newRow("from HSV") << QColor::fromHsv(240, 255, 255) << ColorValue(0x00FF0000);
    // An invalid QColor has no RGB to store and maps to the value of clNone.
    QTest::newRow("invalid") << QColor() << ColorValue(0x1FFFFFFF);
}

void TestColors::takesValueOfQColor()
{
    QFETCH(QColor, color);
    QFETCH(ColorValue, value);

    QCOMPARE(colorValueOf(color), value);
}

void TestColors::paintsWithPalette_data()
{
    QTest::addColumn<ColorValue>("value");
    QTest::addColumn<QColor>("color");

    // paintsWithPalette() builds its palette with the same function, so the colours expected here
    // match those it paints with.
    const QPalette palette = paletteOfDistinctColors();
    const auto active = [&palette](QPalette::ColorRole role) {
        return palette.color(QPalette::Active, role);
    };

    QTest::newRow("red") << ColorValue(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("red 1, green 2, blue 3") << ColorValue(0x00030201) << QColor(1, 2, 3);
    QTest::newRow("sky blue") << ColorValue(0x00F0CAA6) << QColor(0xA6, 0xCA, 0xF0);
    // Grey text comes from the Disabled group, where the other system text colours below use
    // Active.
    QTest::newRow("clGrayText") << ColorValue(0x80000011)
                                << palette.color(QPalette::Disabled, QPalette::Text);
    // clWindow is the background of text fields, so it takes the Base role and not Window.
    QTest::newRow("clWindow") << ColorValue(0x80000005) << active(QPalette::Base);
    QTest::newRow("clWindowText") << ColorValue(0x80000008) << active(QPalette::Text);
    QTest::newRow("clBtnFace") << ColorValue(0x8000000F) << active(QPalette::Button);
    QTest::newRow("clHighlight") << ColorValue(0x8000000D) << active(QPalette::Highlight);
    QTest::newRow("clInactiveCaption")
        << ColorValue(0x80000003) << palette.color(QPalette::Inactive, QPalette::Highlight);
    QTest::newRow("clInfoBk") << ColorValue(0x80000018) << active(QPalette::ToolTipBase);
    QTest::newRow("clHotLight") << ColorValue(0x8000001A) << active(QPalette::Link);
    QTest::newRow("clForeground") << negative(1) << active(QPalette::WindowText);
    // The Normal group is painted with the palette's Active colours, as are the names without a
    // prefix.
    QTest::newRow("clNormalBackground") << negative(43) << active(QPalette::Window);
    QTest::newRow("clDisabledText")
        << negative(71) << palette.color(QPalette::Disabled, QPalette::Text);
    QTest::newRow("clActiveHighlightedText") << negative(110) << active(QPalette::HighlightedText);
    // From here on the values stand for no colour of the palette. They must give an invalid QColor
    // rather than black, so that a caller can tell them apart.
    QTest::newRow("clNone") << ColorValue(0x1FFFFFFF) << QColor();
    QTest::newRow("clDefault") << ColorValue(0x20000000) << QColor();
    QTest::newRow("top byte set") << ColorValue(0x01000000) << QColor();
    QTest::newRow("no system colour 25") << ColorValue(0x80000019) << QColor();
    QTest::newRow("unprefixed Background") << negative(11) << QColor();
    QTest::newRow("negative, unnamed") << negative(1000) << QColor();
}

void TestColors::paintsWithPalette()
{
    QFETCH(ColorValue, value);
    QFETCH(QColor, color);

    QCOMPARE(toQColor(value, paletteOfDistinctColors()), color);
}

void TestColors::listsPlainColorsInOrder()
{
    QList<ColorValue> expected;
    for (int i = 0; i < PlainColorCount; ++i)
        expected.append(NamedColors[i].value);
    // Comparing lists checks the order and the length as well as the values.
    QCOMPARE(plainColors(), expected);
}

// Colours and palettes are plain values here, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestColors)

#include "tst_colors.moc"
