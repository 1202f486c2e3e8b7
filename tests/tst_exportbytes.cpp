// The export's fast way to its bytes: texts written straight from the stored UTF-8 and numbers
// written without QLocale must come out exactly as the grid's texts would, in every locale, for
// every text the file may hold, well-formed or not.
#include "app/commands/CsvBytes.h"
#include "app/commands/CsvWriter.h"
#include "store/values/FloatTextWriter.h"
#include "store/values/VisibleText.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field as the export wrote it before it had a way of its own: through QString.
QByteArray fieldThroughText(const QByteArray& stored, QChar separator)
{
    // The steps run from the inside out: fromUtf8 turns ill-formed bytes into U+FFFD, visibleText
    // replaces what cannot be shown, and the apostrophe is added before the quotes. So =A1;B1 with
    // semicolons gives "'=A1;B1", the apostrophe inside.
    return csvField(textNotFormula(visibleText(QString::fromUtf8(stored))), separator).toUtf8();
}

QByteArray fastField(const QByteArray& stored, QChar separator)
{
    // appendText adds to the end of what it is given, so the field starts empty to hold this text
    // alone.
    QByteArray field;
    CsvBytes(separator).appendText(stored, field);
    return field;
}

QByteArray fastFloat(double value, const QLocale& locale)
{
    QByteArray text;
    FloatTextWriter(locale).append(value, text);
    return text;
}

QLocale numbersOf(QLocale locale)
{
    // The option is added to those the locale already has, on the function's own copy. Without it
    // 23131.55 would carry a group separator in some locales.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// The locales differ in more than the decimal mark: Swedish writes its minus as U+2212 and
// Egyptian Arabic has digits of its own, both longer than one byte in UTF-8.
const QList<QLocale> Locales{numbersOf(QLocale(QLocale::Russian, QLocale::Russia)),
                             numbersOf(QLocale(QLocale::English, QLocale::UnitedStates)),
                             numbersOf(QLocale(QLocale::German, QLocale::Germany)),
                             numbersOf(QLocale::c()),
                             numbersOf(QLocale(QLocale::Swedish, QLocale::Sweden)),
                             numbersOf(QLocale(QLocale::Arabic, QLocale::Egypt))};

} // namespace

// Each test sends the same value along two ways, the fast writer and the one through QString, and
// compares the bytes. Nothing is compared with a fixed text, so a change meant for both ways must
// be made in both.
class TestExportBytes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedTextIsWrittenAsTheGridShowsIt_data();
    void storedTextIsWrittenAsTheGridShowsIt();
    void numberIsWrittenAsTheGridShowsIt_data();
    void numberIsWrittenAsTheGridShowsIt();
    void pricesAreWrittenAsTheGridShowsThem();
};

void TestExportBytes::storedTextIsWrittenAsTheGridShowsIt_data()
{
    QTest::addColumn<QByteArray>("stored");
    // The later entries are not valid UTF-8 and must be replaced just as QString::fromUtf8
    // replaces them, with the same number of U+FFFD. The text with a NUL states its length, as it
    // would otherwise end at the zero byte.
    const QList<std::pair<const char*, QByteArray>> texts{
        {"plain", "W712 OC 94"},
        {"empty", ""},
        {"Cyrillic", "Фильтр масляный"},
        {"quotes", "12\" x \"3\""},
        {"both separators", "ООО «Ромашка»; отдел, снабжения"},
        {"line breaks", "две\r\nстроки\nи ещё"},
        {"a formula", "=SUM(A1:A9)"},
        {"a formula with a separator", "=A1;B1,C1"},
        {"a minus", "-15"},
        {"a tab first", "\tEUR"},
        {"a carriage return first", "\r=1"},
        {"a NUL", QByteArray("a\0b", 3)},
        {"a dash of three bytes", "W712 \xE2\x80\x94 масляный"},
        {"a letter of four bytes", "\xF0\x9F\x94\xA7 ключ"},
        {"a byte-order mark", "\xEF\xBB\xBFW712"},
        {"a noncharacter", "a\xEF\xBF\xBE"},
        {"a lone continuation byte", "a\x80z"},
        {"an overlong NUL", "a\xC0\x80z"},
        {"an overlong slash of three bytes", "a\xE0\x80\xAFz"},
        {"a surrogate", "a\xED\xA0\x80z"},
        {"a cut letter at the end", "Фильт\xD1"},
        {"a cut letter of three bytes", "a\xE2\x80"},
        {"Latin-1", "Caf\xE9"},
    };
    for (const auto& [name, text] : texts)
        QTest::newRow(name) << text;
}

void TestExportBytes::storedTextIsWrittenAsTheGridShowsIt()
{
    QFETCH(QByteArray, stored);
    // Both separators are tried on every text, since the same text may need quotes with one and
    // not with the other.
    for (const QChar separator : {QChar(u';'), QChar(u',')})
        QCOMPARE(fastField(stored, separator), fieldThroughText(stored, separator));
}

void TestExportBytes::numberIsWrittenAsTheGridShowsIt_data()
{
    QTest::addColumn<double>("value");
    // 1.000030517578125 is 1 + 2^-15, which a double holds exactly. It has sixteen digits and ends
    // in 5, so cutting it to fifteen is a true tie and shows which way each writer rounds.
    const QList<std::pair<const char*, double>> values{
        {"a price", 23131.55},
        {"a negative price", -5.5},
        {"a whole price", 1000},
        {"a round hundred thousand", 100000},
        {"below one", 0.05},
        {"tiny", 1e-7},
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"fifteen digits", 1234567890.12345},
        {"sixteen digits", 123456789012344.5},
        {"a tie at the fifteenth digit", 1.000030517578125},
        {"a third", 1.0 / 3},
        {"huge", 1.5e300},
        {"the largest", std::numeric_limits<double>::max()},
        {"the smallest", std::numeric_limits<double>::denorm_min()},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& [name, value] : values)
        QTest::newRow(name) << value;
}

void TestExportBytes::numberIsWrittenAsTheGridShowsIt()
{
    QFETCH(double, value);
    for (const QLocale& locale : Locales)
        QCOMPARE(fastFloat(value, locale), floatText(value, locale).toUtf8());
}

// Prices of every size with one or two decimals, as the program stores them, and doubles with
// every digit used.
void TestExportBytes::pricesAreWrittenAsTheGridShowsThem()
{
    // The seed is fixed, so every run draws the same numbers and a failure can be repeated.
    QRandomGenerator random(20261218);
    for (int drawn = 0; drawn < 20000; ++drawn) {
        // Whole cents from 1 to 1073741823 give prices from 0.01 to 10737418.23, negative on even
        // draws and positive on odd ones.
        const double cents = double(random.bounded(1, 1 << 30)) / 100 * (drawn % 2 ? 1 : -1);
        // A fraction below 1 is scaled by a power of two from -60 to 59, which spreads the values
        // over many sizes.
        const double bits = std::ldexp(random.generateDouble(), random.bounded(-60, 60));
        for (const double value : {cents, bits}) {
            for (const QLocale& locale : Locales) {
                // The message gives the value in the C locale, so it reads alike whichever locale
                // failed.
                if (fastFloat(value, locale) != floatText(value, locale).toUtf8())
                    QFAIL(qPrintable(floatText(value, QLocale::c()) + u" in "_s + locale.name()));
            }
        }
    }
}

// No window or widget is used here, so the test runs with a core application alone.
QTEST_GUILESS_MAIN(TestExportBytes)
#include "tst_exportbytes.moc"
