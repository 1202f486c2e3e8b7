/*
 * Converts 32-bit colour values to and from text and to the QColor to paint. One constant table
 * ties each name to its value and, for system colours and theme roles, to a palette entry; both
 * text directions and the painting search it. Text is tried as a name first and then as a number,
 * while a value is written as a number only when the table has no name for it. Plain colours
 * bypass the palette, and the grey of disabled text is adjusted for contrast before it is
 * returned.
 */
#include "common/Colors.h"

#include "common/Contrast.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype MaxTextLength = 255;
// Eight digits of four bits fill a ColorValue exactly.
constexpr qsizetype MaxHexDigits = 8;
constexpr quint64 MaxPositive = 0xFFFFFFFF;
// The largest size of a negative number, 2^31, which is the limit of a signed 32-bit value.
constexpr quint64 MaxNegative = 0x80000000;
// The same value as clGrayText in the table, 0x80000000 + 17. toQColor tests for it before the
// table's palette entry is used, so the two must stay equal.
constexpr ColorValue GrayText = 0x80000011;
constexpr ColorValue Silver = 0x00C0C0C0;

// A row of the table below. Plain colours, clNone and clDefault keep the default NoRole, which
// toQColor takes as having nothing to look up in the palette.
struct NamedColor {
    QStringView name;
    ColorValue value;
    // The palette entry a system colour or theme role is painted with; none for the others.
    QPalette::ColorRole role = QPalette::NoRole;
    QPalette::ColorGroup group = QPalette::Active;
};

// Builds a row whose value has the top bit set: index 15 (clBtnFace) gives 0x8000000F.
constexpr NamedColor systemColor(QStringView name, ColorValue index, QPalette::ColorRole role,
                                 QPalette::ColorGroup group = QPalette::Active)
{
    return {name, 0x80000000 + index, role, group};
}

// A theme role's value is -(group offset + role number), role numbers 1 to 14.
constexpr ColorValue UnprefixedRoles = 0;
constexpr ColorValue NormalRoles = 32;
constexpr ColorValue DisabledRoles = 64;
constexpr ColorValue ActiveRoles = 96;

// Builds a row whose value is negative as a signed number. Subtracting from 0 wraps in unsigned
// arithmetic: clNormalButton is -(32 + 2) = -34, stored as 0xFFFFFFDE. Only the disabled group
// reads the palette's Disabled colours; the other three read Active.
constexpr NamedColor themeColor(QStringView name, ColorValue groupOffset, ColorValue roleNumber,
                                QPalette::ColorRole role)
{
    const QPalette::ColorGroup group =
        groupOffset == DisabledRoles ? QPalette::Disabled : QPalette::Active;
    return {name, 0 - (groupOffset + roleNumber), role, group};
}

// The searches return the first match, so names must stay unique regardless of ASCII case, and
// values unique too, or a colour would not survive being written and read back. The order of the
// plain rows is also the order plainColors returns.
constexpr NamedColor NamedColors[] = {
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

    {u"clNone", ColorNone},
    {u"clDefault", ColorDefault},

    // The track of a scroll bar is a shade darker than a button.
    systemColor(u"clScrollBar", 0, QPalette::Mid),
    systemColor(u"clBackground", 1, QPalette::Window),
    // Qt draws no captions of its own; the selection colours are the desktop's accent.
    systemColor(u"clActiveCaption", 2, QPalette::Highlight),
    systemColor(u"clInactiveCaption", 3, QPalette::Highlight, QPalette::Inactive),
    systemColor(u"clMenu", 4, QPalette::Window),
    systemColor(u"clWindow", 5, QPalette::Base),
    systemColor(u"clWindowFrame", 6, QPalette::Shadow),
    systemColor(u"clMenuText", 7, QPalette::WindowText),
    systemColor(u"clWindowText", 8, QPalette::Text),
    systemColor(u"clCaptionText", 9, QPalette::HighlightedText),
    systemColor(u"clActiveBorder", 10, QPalette::Button),
    systemColor(u"clInactiveBorder", 11, QPalette::Button, QPalette::Inactive),
    // As behind the windows of a QMdiArea.
    systemColor(u"clAppWorkspace", 12, QPalette::Dark),
    systemColor(u"clHighlight", 13, QPalette::Highlight),
    systemColor(u"clHighlightText", 14, QPalette::HighlightedText),
    systemColor(u"clBtnFace", 15, QPalette::Button),
    systemColor(u"clBtnShadow", 16, QPalette::Dark),
    systemColor(u"clGrayText", 17, QPalette::Text, QPalette::Disabled),
    systemColor(u"clBtnText", 18, QPalette::ButtonText),
    systemColor(u"clInactiveCaptionText", 19, QPalette::HighlightedText, QPalette::Inactive),
    systemColor(u"clBtnHighlight", 20, QPalette::Light),
    systemColor(u"cl3DDkShadow", 21, QPalette::Shadow),
    systemColor(u"cl3DLight", 22, QPalette::Midlight),
    systemColor(u"clInfoText", 23, QPalette::ToolTipText),
    systemColor(u"clInfoBk", 24, QPalette::ToolTipBase),
    systemColor(u"clHotLight", 26, QPalette::Link),
    systemColor(u"clGradientActiveCaption", 27, QPalette::Highlight),
    systemColor(u"clGradientInactiveCaption", 28, QPalette::Highlight, QPalette::Inactive),
    systemColor(u"clMenuHighlight", 29, QPalette::Highlight),
    systemColor(u"clMenuBar", 30, QPalette::Window),
    systemColor(u"clForm", 31, QPalette::Window),

    // Without a prefix, Background and Highlight would repeat the system colours' names.
    themeColor(u"clForeground", UnprefixedRoles, 1, QPalette::WindowText),
    themeColor(u"clButton", UnprefixedRoles, 2, QPalette::Button),
    themeColor(u"clLight", UnprefixedRoles, 3, QPalette::Light),
    themeColor(u"clMidlight", UnprefixedRoles, 4, QPalette::Midlight),
    themeColor(u"clDark", UnprefixedRoles, 5, QPalette::Dark),
    themeColor(u"clMid", UnprefixedRoles, 6, QPalette::Mid),
    themeColor(u"clText", UnprefixedRoles, 7, QPalette::Text),
    themeColor(u"clBrightText", UnprefixedRoles, 8, QPalette::BrightText),
    themeColor(u"clButtonText", UnprefixedRoles, 9, QPalette::ButtonText),
    themeColor(u"clBase", UnprefixedRoles, 10, QPalette::Base),
    themeColor(u"clShadow", UnprefixedRoles, 12, QPalette::Shadow),
    themeColor(u"clHighlightedText", UnprefixedRoles, 14, QPalette::HighlightedText),

    themeColor(u"clNormalForeground", NormalRoles, 1, QPalette::WindowText),
    themeColor(u"clNormalButton", NormalRoles, 2, QPalette::Button),
    themeColor(u"clNormalLight", NormalRoles, 3, QPalette::Light),
    themeColor(u"clNormalMidlight", NormalRoles, 4, QPalette::Midlight),
    themeColor(u"clNormalDark", NormalRoles, 5, QPalette::Dark),
    themeColor(u"clNormalMid", NormalRoles, 6, QPalette::Mid),
    themeColor(u"clNormalText", NormalRoles, 7, QPalette::Text),
    themeColor(u"clNormalBrightText", NormalRoles, 8, QPalette::BrightText),
    themeColor(u"clNormalButtonText", NormalRoles, 9, QPalette::ButtonText),
    themeColor(u"clNormalBase", NormalRoles, 10, QPalette::Base),
    themeColor(u"clNormalBackground", NormalRoles, 11, QPalette::Window),
    themeColor(u"clNormalShadow", NormalRoles, 12, QPalette::Shadow),
    themeColor(u"clNormalHighlight", NormalRoles, 13, QPalette::Highlight),
    themeColor(u"clNormalHighlightedText", NormalRoles, 14, QPalette::HighlightedText),

    themeColor(u"clDisabledForeground", DisabledRoles, 1, QPalette::WindowText),
    themeColor(u"clDisabledButton", DisabledRoles, 2, QPalette::Button),
    themeColor(u"clDisabledLight", DisabledRoles, 3, QPalette::Light),
    themeColor(u"clDisabledMidlight", DisabledRoles, 4, QPalette::Midlight),
    themeColor(u"clDisabledDark", DisabledRoles, 5, QPalette::Dark),
    themeColor(u"clDisabledMid", DisabledRoles, 6, QPalette::Mid),
    themeColor(u"clDisabledText", DisabledRoles, 7, QPalette::Text),
    themeColor(u"clDisabledBrightText", DisabledRoles, 8, QPalette::BrightText),
    themeColor(u"clDisabledButtonText", DisabledRoles, 9, QPalette::ButtonText),
    themeColor(u"clDisabledBase", DisabledRoles, 10, QPalette::Base),
    themeColor(u"clDisabledBackground", DisabledRoles, 11, QPalette::Window),
    themeColor(u"clDisabledShadow", DisabledRoles, 12, QPalette::Shadow),
    themeColor(u"clDisabledHighlight", DisabledRoles, 13, QPalette::Highlight),
    themeColor(u"clDisabledHighlightedText", DisabledRoles, 14, QPalette::HighlightedText),

    themeColor(u"clActiveForeground", ActiveRoles, 1, QPalette::WindowText),
    themeColor(u"clActiveButton", ActiveRoles, 2, QPalette::Button),
    themeColor(u"clActiveLight", ActiveRoles, 3, QPalette::Light),
    themeColor(u"clActiveMidlight", ActiveRoles, 4, QPalette::Midlight),
    themeColor(u"clActiveDark", ActiveRoles, 5, QPalette::Dark),
    themeColor(u"clActiveMid", ActiveRoles, 6, QPalette::Mid),
    themeColor(u"clActiveText", ActiveRoles, 7, QPalette::Text),
    themeColor(u"clActiveBrightText", ActiveRoles, 8, QPalette::BrightText),
    themeColor(u"clActiveButtonText", ActiveRoles, 9, QPalette::ButtonText),
    themeColor(u"clActiveBase", ActiveRoles, 10, QPalette::Base),
    themeColor(u"clActiveBackground", ActiveRoles, 11, QPalette::Window),
    themeColor(u"clActiveShadow", ActiveRoles, 12, QPalette::Shadow),
    themeColor(u"clActiveHighlight", ActiveRoles, 13, QPalette::Highlight),
    themeColor(u"clActiveHighlightedText", ActiveRoles, 14, QPalette::HighlightedText),
};

// The top byte tells the kinds apart: it is 0 for plain colours, 0x80 for the named system
// colours, 0xFF for the named theme roles, and 0x1F and 0x20 for ColorNone and ColorDefault.
bool isPlain(ColorValue color)
{
    return (color >> 24) == 0;
}

// Red sits in the low byte, the reverse of the usual #RRGGBB: clSkyBlue, 0x00F0CAA6, becomes red
// A6, green CA, blue F0.
QColor plainColor(ColorValue color)
{
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

// The theme's grey for disabled text is meant to be hard to read (Fusion's #BEBEBE on the silver
// selection #C0C0C0 is invisible), while the program shows requests in it: it is darkened, or
// lightened on a dark theme, until it reads on the grid and, on a light theme, on silver.
QColor readableGrayText(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor onBase = readableOn(palette.color(QPalette::Disabled, QPalette::Text), base);
    // The adjusted text is compared with the base: a base brighter than its text means a light
    // theme.
    const bool lightTheme = relativeLuminance(base) > relativeLuminance(onBase);
    // Black stands out on silver more than white does, so this step can only darken the text,
    // which also raises its contrast on a light base. On a dark theme the same step could undo the
    // lightening, so it is left out.
    return lightTheme ? readableOn(onBase, plainColor(Silver)) : onBase;
}

// Moves only A to Z, so "K" becomes "k" while a Cyrillic capital stays as it is.
char16_t toAsciiLower(QChar c)
{
    const char16_t code = c.unicode();
    return code >= u'A' && code <= u'Z' ? char16_t(code - u'A' + u'a') : code;
}

// QString's case-insensitive comparison folds other scripts too, and would take a Kelvin sign
// for "k" or a dotted capital I for "i".
bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    // The sizes are compared first because std::equal takes the second range to be at least as
    // long as the first.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
               return toAsciiLower(x) == toAsciiLower(y);
           });
}

// The row found lives in the constant table, so the pointer stays valid for the whole run; null
// means the value has no name.
const NamedColor* findByValue(ColorValue color)
{
    const auto found =
        std::find_if(std::begin(NamedColors), std::end(NamedColors),
                     [color](const NamedColor& named) { return named.value == color; });
    return found == std::end(NamedColors) ? nullptr : found;
}

const NamedColor* findByName(QStringView name)
{
    const auto found = std::find_if(
        std::begin(NamedColors), std::end(NamedColors),
        [name](const NamedColor& named) { return equalIgnoringAsciiCase(named.name, name); });
    return found == std::end(NamedColors) ? nullptr : found;
}

// Accepts ASCII digits alone; QChar's own digit test would also let in the digits of other
// scripts.
std::optional<int> decimalDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return std::nullopt;
}

// Letters of either case count from 10, so "a" and "A" both give 10; anything else is left to
// decimalDigit, which refuses what is no digit.
std::optional<int> hexDigit(QChar c)
{
    const char16_t lower = toAsciiLower(c);
    if (lower >= u'a' && lower <= u'f')
        return lower - u'a' + 10;
    return decimalDigit(c);
}

// Reads the whole text or nothing: a blank, a second sign or a stray letter gives no value. "-34"
// gives 0xFFFFFFDE, the value of clNormalButton.
std::optional<ColorValue> readDecimal(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    // A sign alone is no number, nor is an empty text.
    if (text.isEmpty())
        return std::nullopt;

    // "-2147483648" is still accepted and gives 0x80000000, "-2147483649" is refused; without a
    // minus the numbers go up to 4294967295.
    const quint64 limit = negative ? MaxNegative : MaxPositive;
    quint64 magnitude = 0;
    for (QChar c : text) {
        const std::optional<int> digit = decimalDigit(c);
        if (!digit)
            return std::nullopt;
        // Checked at every digit, so that a long run of digits cannot wrap around.
        magnitude = magnitude * 10 + quint64(*digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    // The negation wraps in 64 bits and the cast keeps the low 32, so "-1" becomes 0xFFFFFFFF.
    return ColorValue(negative ? 0 - magnitude : magnitude);
}

// Takes the digits after the "$". Fewer than eight are read as if padded with zeros on the left:
// "FF" gives 0x000000FF, clRed.
std::optional<ColorValue> readHex(QStringView digits)
{
    // The length limit keeps the shifts below from pushing digits out of the top.
    if (digits.isEmpty() || digits.size() > MaxHexDigits)
        return std::nullopt;

    ColorValue value = 0;
    for (QChar c : digits) {
        const std::optional<int> digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        value = value << 4 | ColorValue(*digit);
    }
    return value;
}

} // namespace

// The name wins over the number, and colorFromText turns either form back into the same value. A
// value without a name, such as 0x123, is written as "$00000123".
QString colorToText(ColorValue color)
{
    if (const NamedColor* named = findByValue(color))
        return named->name.toString();
    return u"$"_s + QString::number(color, 16).toUpper().rightJustified(MaxHexDigits, u'0');
}

// No name in the table starts with "$", a sign or a digit, so trying names first never hides a
// number. A misspelt name falls through to readDecimal and is refused there.
std::optional<ColorValue> colorFromText(const QString& text)
{
    const QStringView kept = QStringView(text).left(MaxTextLength);
    if (const NamedColor* named = findByName(kept))
        return named->value;
    if (kept.startsWith(u'$'))
        return readHex(kept.sliced(1));
    return readDecimal(kept);
}

ColorValue colorValueOf(const QColor& color)
{
    // An invalid QColor reports zero for its channels and would otherwise be stored as black.
    if (!color.isValid())
        return ColorNone;
    // Puts red lowest, as plainColor expects: red 166, green 202, blue 240 give 0x00F0CAA6.
    return ColorValue(color.red()) | ColorValue(color.green()) << 8 |
           ColorValue(color.blue()) << 16;
}

QColor toQColor(ColorValue color, const QPalette& palette)
{
    if (isPlain(color))
        return plainColor(color);
    // Must come before the table lookup, which would give the palette's unadjusted disabled text
    // colour. The theme role clDisabledText has another value and does get that colour unadjusted.
    if (color == GrayText)
        return readableGrayText(palette);
    const NamedColor* named = findByValue(color);
    // Catches values without a row as well as ColorNone and ColorDefault, whose rows have no
    // palette role. Plain colours have already returned above.
    if (!named || named->role == QPalette::NoRole)
        return QColor();
    return palette.color(named->group, named->role);
}

QList<ColorValue> plainColors()
{
    QList<ColorValue> colors;
    for (const NamedColor& named : NamedColors) {
        // Leaves out the system colours, the theme roles, clNone and clDefault, all of which have
        // a nonzero top byte.
        if (isPlain(named.value))
            colors.append(named.value);
    }
    return colors;
}
