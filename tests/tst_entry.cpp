// What the user types into the request editor is what is stored, in every locale: dates, prices
// and texts read exactly or refused with the editor left open, and a request opened and saved
// without changes keeps every stored byte.
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Script = std::function<void(QDialog&)>;

// Language and territory are both fixed, so the separators and the order of day and month that a
// row relies on do not follow the settings of the machine.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale C = QLocale::c();

// The cast is unchecked. A script may use it only on a window opened by the add, copy or edit
// command.
RequestEditor& editorOf(QDialog& window)
{
    return static_cast<RequestEditor&>(window);
}

// A composite field seldom has the focus itself: it sits on the line edit inside a date field or
// on one button of a radio group. An ancestor of the focused widget therefore counts as focused
// too, and a null focus matches nothing.
bool within(const QWidget* field, const QWidget* focused)
{
    return focused && (focused == field || field->isAncestorOf(focused));
}

// The field that has the editor's focus, named for a comparison.
QString fieldWithFocus(RequestEditor& editor)
{
    // The window's own focusWidget() is the child that has the focus or would get it once the
    // window is activated. Unlike QApplication::focusWidget(), it gives an answer for an inactive
    // window, so AddRun needs no activation.
    const QWidget* focused = editor.focusWidget();
    if (within(child<QLineEdit>(editor, u"partNumberEdit"_s), focused))
        return u"part number"_s;
    if (within(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s), focused))
        return u"purchase price"_s;
    if (within(child<PriceSpinBox>(editor, u"salePriceEdit"_s), focused))
        return u"sale price"_s;
    if (within(child<DateField>(editor, u"priceDateEdit"_s), focused))
        return u"price date"_s;
    if (within(child<RadioGroup>(editor, u"statusChoice"_s), focused))
        return u"status"_s;
    // Fields not asked about above, such as the name or the delivery terms, end here, and so does
    // a window with no focus at all.
    return u"another field"_s;
}

// The editor of an add command, run by a script; what it shows after OK is noted.
struct AddRun {
    MainWindowFixture fixture;
    bool editorStillOpen = false;
    QString focused;

    // The whole run happens in the constructor: the command is triggered last, the script works on
    // the editor while it is open, and the members are ready to compare when the object exists.
    // The script keeps a pointer to this object, so the run must stay where it was built.
    explicit AddRun(const std::function<void(RequestEditor&)>& type)
    {
        // The other tests keep the same order: the fixture exists first, then the table is created
        // and filled, and only then is the window started.
        createRequestTable();
        fixture.start();
        fixture.dialogs.modalScripts.append([this, type](QDialog& window) {
            RequestEditor& editor = editorOf(window);
            type(editor);
            child<QPushButton>(editor, u"okButton"_s)->click();
            // Visibility and focus are read inside the script, right after the click, while the
            // reference to the editor still holds. An accepted OK has hidden the editor by now; a
            // refused one has left it open with the focus on the field at fault.
            editorStillOpen = editor.isVisible();
            focused = fieldWithFocus(editor);
        });
        child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    }
};

} // namespace

// Qt Test runs the private slots as tests. One with a partner ending in _data runs once for each
// row of that partner, and cleanup() runs after every row.
class TestEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void twoDigitYearFallsInTheWindow_data();
    void twoDigitYearFallsInTheWindow();
    void typedDateIsStoredOrRefused_data();
    void typedDateIsStoredOrRefused();
    void dateReadIsShownInFullOnLeaving();
    void calendarStopsAtTheFirstDay();
    void typedPriceIsStoredOrRefused_data();
    void typedPriceIsStoredOrRefused();
    void unreadablePriceStaysAsTyped();
    void requestSavedUnchangedKeepsEveryByte();
    void typedTermsKeepNoBreakSpaces();
    void pastedLongTextsAreNotCut();
    void tabLeavesTheTermsField();
    void opensOnTheFieldTypedFirst_data();
    void opensOnTheFieldTypedFirst();
    void statusOutsideTheChoicesIsKeptUntilChosen_data();
    void statusOutsideTheChoicesIsKeptUntilChosen();
};

void TestEntry::cleanup()
{
    // The default locale belongs to the whole process. Without this reset a German row would still
    // be in force for later tests that set no locale of their own, such as those for terms and
    // pasted texts.
    QLocale::setDefault(QLocale::system());
}

// The rows pin a window of one hundred years, from 79 years before the current year to 20 years
// after it. For 2026 that is 1947 to 2046, so 46 gives 2046 and 47 gives 1947.
void TestEntry::twoDigitYearFallsInTheWindow_data()
{
    QTest::addColumn<int>("twoDigits");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<int>("year");

    QTest::newRow("25 in 2026") << 25 << 2026 << 2025;
    QTest::newRow("60 in 2026") << 60 << 2026 << 1960;
    QTest::newRow("last of the window") << 46 << 2026 << 2046;
    QTest::newRow("first of the window") << 47 << 2026 << 1947;
    QTest::newRow("00 in 2026") << 0 << 2026 << 2000;
    QTest::newRow("99 in 2026") << 99 << 2026 << 1999;
    QTest::newRow("window moves with the year") << 47 << 2027 << 2047;
    // In 2095 the window runs from 2016 to 2115. The year 2010 lies before it, so 10 has to mean
    // 2110.
    QTest::newRow("across a century") << 10 << 2095 << 2110;
}

void TestEntry::twoDigitYearFallsInTheWindow()
{
    QFETCH(int, twoDigits);
    QFETCH(int, thisYear);
    QFETCH(int, year);
    // The current year is an argument and not read from the clock, so these rows give the same
    // result whenever they run.
    QCOMPARE(yearOfTwoDigits(twoDigits, thisYear), year);
}

void TestEntry::typedDateIsStoredOrRefused_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused

    QTest::newRow("ru d.M.yyyy") << Russian << u"5.3.2011"_s << u"2011-03-05"_s;
    QTest::newRow("ru dd.M.yyyy") << Russian << u"05.3.2011"_s << u"2011-03-05"_s;
    QTest::newRow("ru d.MM.yyyy") << Russian << u"5.03.2011"_s << u"2011-03-05"_s;
    QTest::newRow("ru dd.MM.yy") << Russian << u"05.03.11"_s << u"2011-03-05"_s;
    QTest::newRow("ru d.M.yy") << Russian << u"5.3.11"_s << u"2011-03-05"_s;
    QTest::newRow("ru slashes") << Russian << u"5/3/2011"_s << u"2011-03-05"_s;
    QTest::newRow("ru blanks around") << Russian << u" 05.03.2011 "_s << u"2011-03-05"_s;
    // An empty field is accepted, not refused: it is stored as 1899-12-30, the value that stands
    // for no date. That is why this row has an empty typed text but a filled stored one.
    QTest::newRow("ru empty is no date") << Russian << QString() << u"1899-12-30"_s;
    QTest::newRow("ru 31 February") << Russian << u"31.02.2011"_s << QString();
    QTest::newRow("ru month 13") << Russian << u"5.13.2011"_s << QString();
    // A year has either two digits, which go through the window, or four. 201 is neither and is
    // not padded or completed.
    QTest::newRow("ru three-digit year") << Russian << u"5.3.201"_s << QString();
    QTest::newRow("ru two parts") << Russian << u"5.3"_s << QString();
    QTest::newRow("ru letters") << Russian << u"вчера"_s << QString();
    QTest::newRow("en M/d/yyyy") << English << u"3/5/2011"_s << u"2011-03-05"_s;
    QTest::newRow("en M/d/yy") << English << u"3/5/11"_s << u"2011-03-05"_s;
    QTest::newRow("en 29 February 00") << English << u"2/29/00"_s << u"2000-02-29"_s;
    // The order of the locale is binding. Read month first, 29/2/2000 has month 29, and it is
    // refused rather than tried again with the day first.
    QTest::newRow("en day order refused") << English << u"29/2/2000"_s << QString();
    QTest::newRow("de dd.MM.yy") << German << u"29.02.00"_s << u"2000-02-29"_s;
    QTest::newRow("de d.M.yyyy") << German << u"5.3.2011"_s << u"2011-03-05"_s;
    QTest::newRow("C as shown") << C << u"5 Mar 2011"_s << u"2011-03-05"_s;
    // The C locale shows the month by name, yet takes numbers as well, day first: 5.3.2011 is 5
    // March.
    QTest::newRow("C as numbers") << C << u"5.3.2011"_s << u"2011-03-05"_s;
    // 1900 was no leap year, being divisible by 100 but not by 400. The year 2000 was one, so 29
    // February 00 is accepted in the English and German rows.
    QTest::newRow("C 29 February 1900") << C << u"29.2.1900"_s << QString();
    QTest::newRow("ru negative year") << Russian << u"05.03.-2011"_s << QString();
    QTest::newRow("ru year zero") << Russian << u"05.03.0000"_s << QString();
    // Years 1 to 9999 can be stored. This row and the next are the two ends; the rows around them,
    // with year zero, a negative year and 10000, fall just outside and are refused.
    QTest::newRow("ru first year") << Russian << u"01.01.0001"_s << u"0001-01-01"_s;
    QTest::newRow("ru last year") << Russian << u"31.12.9999"_s << u"9999-12-31"_s;
    QTest::newRow("ru five-digit year") << Russian << u"01.01.10000"_s << QString();
    QTest::newRow("en negative year") << English << u"3/5/-2011"_s << QString();
}

void TestEntry::typedDateIsStoredOrRefused()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The locale must be set before AddRun builds the main window and the editor, so that their
    // controls are created under it.
    QLocale::setDefault(locale);

    AddRun run([&typed](RequestEditor& editor) {
        retype(child<DateField>(editor, u"priceDateEdit"_s)->edit(), typed);
    });
    if (stored.isEmpty()) {
        // The list holds everything shown, in order, so a second message would fail the comparison
        // as surely as a missing one. The message repeats the text exactly as typed, outer blanks
        // included.
        QCOMPARE(run.fixture.dialogs.shown,
                 (QStringList{u"window: Добавление записи "_s, u"Неверная дата: "_s + typed}));
        QVERIFY(run.editorStillOpen);
        QCOMPARE(run.focused, u"price date"_s);
        QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 0);
    } else {
        QCOMPARE(run.fixture.dialogs.shown, QStringList{u"window: Добавление записи "_s});
        // quote() returns the value as an SQL literal. The apostrophes show that the date is
        // stored as text in the form 2011-03-05; a number or a null would come back without them.
        QCOMPARE(scalar(u"select quote(DateP) from T1"_s).toString(), u'\'' + stored + u'\'');
    }
}

// What the user sees after leaving the field is what will be stored, four-digit year and all.
void TestEntry::dateReadIsShownInFullOnLeaving()
{
    QLocale::setDefault(Russian);
    DateField field;

    typeText(field.edit(), u"5.3.11"_s);
    // Return stands in for leaving the field, since a line edit reports the end of editing in both
    // cases. The field is never shown here and could not lose a real focus.
    QTest::keyClick(field.edit(), Qt::Key_Return);
    QCOMPARE(field.edit()->text(), u"05.03.2011"_s);

    // A text that is no date must survive the same key unchanged, so that the user can correct it
    // instead of typing it again.
    retype(field.edit(), u"31.02.2011"_s);
    QTest::keyClick(field.edit(), Qt::Key_Return);
    QCOMPARE(field.edit()->text(), u"31.02.2011"_s);
}

// The calendar offers the years a date can be stored with, and no day before the first.
void TestEntry::calendarStopsAtTheFirstDay()
{
    QLocale::setDefault(Russian);
    DateField field;
    field.show();
    typeText(field.edit(), u"01.01.0001"_s);

    QTest::keyClick(field.edit(), Qt::Key_F4);
    // The popup may need a few passes of the event loop to appear. The keys below go to the widget
    // inside the calendar that has its focus, so they have to wait for it.
    QTRY_VERIFY(field.calendar()->isVisible());
    // One step left of 1 January of year 1 would be a day that cannot be stored. The calendar has
    // to stay where it is, and Return then picks the same day again.
    QTest::keyClick(field.calendar()->focusWidget(), Qt::Key_Left);
    QTest::keyClick(field.calendar()->focusWidget(), Qt::Key_Return);
    QCOMPARE(field.edit()->text(), u"01.01.0001"_s);
}

// The stored column is written as quote() prints a real number, always with a decimal part: a
// typed 7 is expected as 7.0.
void TestEntry::typedPriceIsStoredOrRefused_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused

    QTest::newRow("ru comma") << Russian << u"15,75"_s << u"15.75"_s;
    QTest::newRow("ru point alone") << Russian << u"15.75"_s << u"15.75"_s;
    QTest::newRow("ru groups by blank") << Russian << u"1 500,00"_s << u"1500.0"_s;
    QTest::newRow("ru groups by no-break space") << Russian << u"1\u00a0500,00"_s << u"1500.0"_s;
    QTest::newRow("ru blanks around") << Russian << u" 7 "_s << u"7.0"_s;
    // The comma is the Russian decimal sign, so this is 12.500, and dropping the last zero loses
    // nothing. In 1,005 the third decimal counts; it would have to be rounded, so that text is
    // refused.
    QTest::newRow("ru trailing zero beyond kopecks") << Russian << u"12,500"_s << u"12.5"_s;
    QTest::newRow("ru highest") << Russian << u"9 999 999,00"_s << u"9999999.0"_s;
    QTest::newRow("ru point and comma") << Russian << u"1.500,00"_s << QString();
    QTest::newRow("ru two points") << Russian << u"1.500.000"_s << QString();
    // A group after a blank needs exactly three digits. 1 50 could be a slip for 150 or for 1 500,
    // so it is not joined.
    QTest::newRow("ru group of two") << Russian << u"1 50"_s << QString();
    QTest::newRow("ru letters") << Russian << u"abc"_s << QString();
    QTest::newRow("ru currency after") << Russian << u"15 руб"_s << QString();
    QTest::newRow("ru negative") << Russian << u"-5"_s << QString();
    QTest::newRow("ru above the range") << Russian << u"10000000"_s << QString();
    QTest::newRow("ru empty") << Russian << QString() << QString();
    QTest::newRow("ru half a kopeck") << Russian << u"1,005"_s << QString();
    QTest::newRow("ru tenth of a kopeck") << Russian << u"0,005"_s << QString();
    // A point is foreign to Russian numbers and is taken as the decimal sign only when the digits
    // after it cannot be a group of thousands. 15.75 passes, while 15.755 and 1.500 could be read
    // either way and are refused.
    QTest::newRow("ru point and three decimals") << Russian << u"15.755"_s << QString();
    QTest::newRow("ru point and three digits") << Russian << u"1.500"_s << QString();
    QTest::newRow("en comma and three digits") << English << u"1,500"_s << u"1500.0"_s;
    QTest::newRow("en point") << English << u"15.75"_s << u"15.75"_s;
    // The English comma separates thousands, but two digits are no group, so here it can only be a
    // decimal sign. With three digits, as in 1,500, it is a group and gives 1500.
    QTest::newRow("en comma alone") << English << u"15,75"_s << u"15.75"_s;
    QTest::newRow("en thousands") << English << u"1,200"_s << u"1200.0"_s;
    QTest::newRow("en thousands and cents") << English << u"1,234.56"_s << u"1234.56"_s;
    QTest::newRow("en groups by blank") << English << u"1 234.56"_s << u"1234.56"_s;
    QTest::newRow("en misplaced group") << English << u"12,34,567"_s << QString();
    QTest::newRow("en comma after point") << English << u"1.234,56"_s << QString();
    // German mirrors the English rows: the point before three digits groups them, giving 1200, and
    // before two digits it is the decimal sign.
    QTest::newRow("de thousands") << German << u"1.200"_s << u"1200.0"_s;
    QTest::newRow("de point alone") << German << u"15.75"_s << u"15.75"_s;
    QTest::newRow("de thousands and cents") << German << u"1.234,56"_s << u"1234.56"_s;
    QTest::newRow("C thousands") << C << u"1,200"_s << u"1200.0"_s;
    QTest::newRow("C comma alone") << C << u"15,75"_s << u"15.75"_s;
    QTest::newRow("C three decimals") << C << u"1.234"_s << QString();
    // A general number parser would read this as 1000. A price has to be written out in digits.
    QTest::newRow("C exponent") << C << u"1e3"_s << QString();
    // A first group of zeros could be either reading, so it is neither.
    QTest::newRow("en zero group") << English << u"0,500"_s << QString();
    QTest::newRow("en zero group, cents") << English << u"0,005"_s << QString();
    QTest::newRow("en two zeros group") << English << u"00,005"_s << QString();
    QTest::newRow("C zero group") << C << u"0,500"_s << QString();
    QTest::newRow("de zero group") << German << u"0.500"_s << QString();
    QTest::newRow("de zero group by blank") << German << u"0 005"_s << QString();
    QTest::newRow("ru zero group by blank") << Russian << u"0 500"_s << QString();
    // The first group is not zero, so the comma has one meaning in English, and the price is 15755
    // and not 15.755.
    QTest::newRow("en a true group of thousands") << English << u"15,755"_s << u"15755.0"_s;
    QTest::newRow("de zero and a decimal") << German << u"0,500"_s << u"0.5"_s;
}

void TestEntry::typedPriceIsStoredOrRefused()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QLocale::setDefault(locale);

    AddRun run([&typed](RequestEditor& editor) {
        // Both prices get the same text. When it is unreadable, a single message is expected and
        // the focus on the purchase price, although the sale price was typed first: OK stops at
        // the first field it cannot read.
        retype(child<PriceSpinBox>(editor, u"salePriceEdit"_s), typed);
        retype(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s), typed);
    });
    if (stored.isEmpty()) {
        QCOMPARE(run.fixture.dialogs.shown,
                 (QStringList{u"window: Добавление записи "_s, u"Неверная цена: "_s + typed}));
        QVERIFY(run.editorStillOpen);
        QCOMPARE(run.focused, u"purchase price"_s);
        QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 0);
    } else {
        QCOMPARE(run.fixture.dialogs.shown, QStringList{u"window: Добавление записи "_s});
        // Both columns are read in one string, so 1 500,00 must come back as 1500.0 1500.0. A
        // price that reached only one of them would fail.
        QCOMPARE(scalar(u"select quote(PriceZ)||' '||quote(PriceP) from T1"_s).toString(),
                 stored + u' ' + stored);
    }
}

// Leaving the field, or Enter, would otherwise put the previous price back over the text.
void TestEntry::unreadablePriceStaysAsTyped()
{
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        editor.activateWindow();
        // The test depends on real focus changes, and a widget gets the focus only in an active
        // window. A failed check inside a script leaves just the script: the failure is recorded,
        // but the test function goes on after trigger().
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->setFocus();
        retype(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s), u"15.75.1"_s);
        QTest::keyClick(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s), Qt::Key_Return);
        QCOMPARE(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text(), u"15.75.1"_s);
        QTest::keyClick(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s), Qt::Key_Tab);
        QTRY_VERIFY(!child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->hasFocus());
        QCOMPARE(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text(), u"15.75.1"_s);

        // A readable price behaves the other way round: on leaving, it is shown again in the form
        // of the locale, so the typed point becomes a comma.
        child<PriceSpinBox>(editor, u"salePriceEdit"_s)->setFocus();
        retype(child<PriceSpinBox>(editor, u"salePriceEdit"_s), u"15.75"_s);
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setFocus();
        QCOMPARE(child<PriceSpinBox>(editor, u"salePriceEdit"_s)->text(), u"15,75"_s);
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    // The script never presses OK, so nothing may have been written.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 0);
}

void TestEntry::requestSavedUnchangedKeepsEveryByte()
{
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    createRequestTable();
    // Each value is one that a control could alter just by showing it. A line edit holds 32767
    // characters by default, fewer than the 40000 here; plain text taken from a text edit turns
    // no-break spaces into blanks and paragraph separators into line feeds; and both prices have a
    // third decimal that would be refused if typed.
    insertRequests(
        {Request()
             .with(&Request::partNumber, QString(40000, u'A'))
             .with(&Request::name, u"Фильтр\u00a0масляный"_s)
             .with(&Request::customer, u"ООО\u00a0Ромашка"_s)
             .with(&Request::supplier, u"склад\r\nна Лесной"_s)
             .with(&Request::currency, u"руб\u00a0"_s)
             .with(&Request::purchasePrice, 0.285)
             .with(&Request::salePrice, 1.005)
             .with(&Request::deliveryTerms, u"5\u00a0000 руб\r\nпредоплата\u2029доставка "_s)
             .with(&Request::priceDate, u"2011-03-05"_s)
             .with(&Request::status, 2)});
    // Taken before the window starts, so the comparison at the end also covers what starting and
    // filtering might write.
    const QStringList before = storedColumns(1);
    fixture.start();
    // Choice 0 lists every status, so the request with status 2 is there for the edit command to
    // open.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    QStringList pricesShown;
    fixture.dialogs.modalScripts.append([&pricesShown](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        pricesShown = QStringList{child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text(),
                                  child<PriceSpinBox>(editor, u"salePriceEdit"_s)->text()};
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    // The stored third decimal is shown rather than rounded away. A field showing 0,29 would hide
    // from the user what an unchanged save keeps.
    QCOMPARE(pricesShown, (QStringList{u"0,285"_s, u"1,005"_s}));
    QCOMPARE(storedColumns(1), before);
}

void TestEntry::typedTermsKeepNoBreakSpaces()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::deliveryTerms, u"доставка\r\n"_s)});
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        // The stored text ends with a line break, so typing at the end begins a new line. The
        // action then adds its term on a line of its own, which makes three lines in all.
        child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->moveCursor(QTextCursor::End);
        typeText(child<TermsEdit>(editor, u"deliveryTermsEdit"_s), u"5\u00a0000 руб"_s);
        child<QAction>(editor, u"fiveToTenDaysAction"_s)->trigger();
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    // The stored line break sets the text's own, which the appended lines follow.
    QCOMPARE(scalar(u"select Srok from T1"_s).toString(),
             u"доставка\r\n5\u00a0000 руб\r\n5-10 дней"_s);
}

void TestEntry::pastedLongTextsAreNotCut()
{
    // The length is above the default limit of a line edit, 32767 characters, so a field left at
    // that limit would cut the pasted text.
    const QString longText(40000, u'Ж');
    QApplication::clipboard()->setText(longText);

    AddRun run([](RequestEditor& editor) {
        for (QLineEdit* edit : {child<QLineEdit>(editor, u"partNumberEdit"_s),
                                child<QLineEdit>(editor, u"nameEdit"_s),
                                child<AutoCompleteCombo>(editor, u"customerEdit"_s)->lineEdit(),
                                child<AutoCompleteCombo>(editor, u"supplierEdit"_s)->lineEdit(),
                                child<AutoCompleteCombo>(editor, u"currencyEdit"_s)->lineEdit()})
            edit->paste();
    });
    QCOMPARE(run.fixture.dialogs.shown, QStringList{u"window: Добавление записи "_s});
    // Five edits fill six columns, as ArtInd has no edit of its own in the list above. The lengths
    // are joined as text, so 40000 is expected six times in a row, and one shortened column
    // changes the string.
    QCOMPARE(scalar(u"select length(Art)||length(ArtInd)||length(Name)||length(Who)"
                    u"||length(Gde)||length(Valuta) from T1"_s)
                 .toString(),
             QString::number(longText.size()).repeated(6));
}

void TestEntry::tabLeavesTheTermsField()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->setFocus();

        // A text edit by default takes Tab as a character to insert. Here it has to move on to the
        // status.
        QTest::keyClick(child<TermsEdit>(editor, u"deliveryTermsEdit"_s), Qt::Key_Tab);
        QCOMPARE(fieldWithFocus(editor), u"status"_s);
        // The key goes to the button that has the focus inside the group. One Tab must leave the
        // group as a whole and not step through its buttons.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(editor, u"okButton"_s));

        child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->setFocus();
        // Shift+Tab arrives from a keyboard as Backtab with Shift held, so the test sends both.
        QTest::keyClick(child<TermsEdit>(editor, u"deliveryTermsEdit"_s), Qt::Key_Backtab,
                        Qt::ShiftModifier);
        QCOMPARE(fieldWithFocus(editor), u"price date"_s);
        // Neither key may have left a tab character in the text.
        QCOMPARE(child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->toPlainText(), QString());
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Добавление записи "_s});
}

void TestEntry::opensOnTheFieldTypedFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The result lists both requests, each with its sale price. A new request starts at 0.0, while
    // the copy in the next row takes over 15.0 from A1.
    QTest::newRow("add: the part number")
        << u"addRequestAction"_s << u"part number"_s << u"W712"_s << u"A1 15.0|W712 0.0"_s;
    QTest::newRow("copy: the part number")
        << u"copyRequestAction"_s << u"part number"_s << u"W712"_s << u"A1 15.0|W712 15.0"_s;
    QTest::newRow("edit: the sale price")
        << u"editRequestAction"_s << u"sale price"_s << u"16,5"_s << u"A1 16.5"_s;
}

// The editor opens where the user types first, and Ctrl+Enter there saves what was typed.
void TestEntry::opensOnTheFieldTypedFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, focused);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::partNumber, u"A1"_s).with(&Request::salePrice, 15)});
    fixture.start();
    QString focusedAtOpen;
    // It starts as true so that a script that stops early, or never runs, fails the check after
    // the command.
    bool stillOpen = true;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        focusedAtOpen = fieldWithFocus(editor);
        // The text goes to whatever has the focus and not to a field found by name. Only if the
        // editor opened on the right field does it reach the right column.
        retype(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        stillOpen = editor.isVisible();
    });

    child<QAction>(*fixture.window, command)->trigger();
    QCOMPARE(focusedAtOpen, focused);
    QVERIFY(!stillOpen);
    // One entry is the editor itself, so no message came up while saving.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(scalar(u"select group_concat(Art||' '||quote(PriceP), '|') from T1"_s).toString(),
             stored);
}

void TestEntry::statusOutsideTheChoicesIsKeptUntilChosen_data()
{
    QTest::addColumn<int>("stored");
    // -1 is also the index a radio group reports when no button is chosen, so this row alone could
    // not tell a kept status from one overwritten with that index. The row with 7 can.
    QTest::newRow("-1") << -1;
    QTest::newRow("7") << 7;
}

// The editor has no button for such a status: it shows none, keeps the stored one when the
// user leaves it so, and writes the one the user picks.
void TestEntry::statusOutsideTheChoicesIsKeptUntilChosen()
{
    QFETCH(int, stored);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::status, stored)});
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0); // every status
    // Any value but the expected -1 would do: it makes the test fail if the script never ran.
    int statusShown = 0;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        statusShown = child<RadioGroup>(editor, u"statusChoice"_s)->itemIndex();
        // Changing the name gives OK something to write. The result then shows that a save took
        // place and that the status came through it, for example as 7 Name.
        retype(child<QLineEdit>(editor, u"nameEdit"_s), u"Name"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(statusShown, -1);
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    QCOMPARE(scalar(u"select quote(Flag1)||' '||Name from T1"_s).toString(),
             QString::number(stored) + u" Name"_s);

    fixture.dialogs.modalScripts.append([](QDialog& window) {
        const auto buttons =
            child<RadioGroup>(window, u"statusChoice"_s)->findChildren<QRadioButton*>();
        // The buttons come in the order they were created, and the status is the position counted
        // from zero, so the fourth button stores 3.
        QTest::mouseClick(buttons.at(3), Qt::LeftButton);
        child<QPushButton>(window, u"okButton"_s)->click();
    });
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(scalar(u"select quote(Flag1) from T1"_s).toString(), u"3"_s);
}

// The class is declared in a source file, so its generated meta-object code has to be included
// below, after the declaration.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
