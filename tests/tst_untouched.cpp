// Nothing changes unless the user changed it: a request opened in the editor and confirmed
// without changes keeps every stored value byte for byte, whatever the fields could show of it,
// and a copy takes the values over just as exactly; a field the user changes is written as typed.
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/RequestEditor.h"
#include "store/Schema.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Russian and German write the decimal separator as a comma, English as a point, so a price is
// shown and read back differently under each.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// The columns a copy takes over from the copied request.
const QStringList CopiedColumns = {u"Art"_s,    u"ArtInd"_s, u"Name"_s,   u"NameInd"_s, u"Who"_s,
                                   u"WhoInd"_s, u"Gde"_s,    u"GdeInd"_s, u"Valuta"_s,  u"PriceZ"_s,
                                   u"PriceP"_s, u"Srok"_s,   u"DateP"_s};

// An ordinary request with one column set to a value given as SQL.
void storeRequestWith(const QString& column, const QString& sqlValue)
{
    // The table is made anew and holds this one request, so its key is 1 and the update below
    // needs no where clause.
    createRequestTable();
    insertRequests({Request()
                        .with(&Request::partNumber, u"W712/75"_s)
                        .with(&Request::name, u"Фильтр"_s)
                        .with(&Request::customer, u"Иванов"_s)
                        .with(&Request::supplier, u"Автодок"_s)
                        .with(&Request::currency, u"руб"_s)
                        .with(&Request::purchasePrice, 100)
                        .with(&Request::salePrice, 115)
                        .with(&Request::deliveryTerms, u"5-10 дней"_s)
                        .with(&Request::status, 1)});
    // The value goes into the statement as SQL text, so the caller passes a quoted literal or an
    // expression such as cast(...) or printf(...). It is set after the insert and overrides the
    // ordinary value. Only the named column changes: setting Art leaves ArtInd as inserted.
    execSql(u"update T1 set "_s + column + u" = "_s + sqlValue);
}

// False when the request holds what a server log cannot hold, and there is no window.
bool startListingEverything(MainWindowFixture& fixture)
{
    if (!fixture.tryStart())
        return false;
    // The tests store statuses such as 7, 2.5 and 'x1'; the list must not leave those requests
    // out, or there would be nothing to open in the editor.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    return true;
}

// A plain C string, since QSKIP takes no QString.
const char* const NotOnAServer = "a server log cannot hold the value: tarvelo-new-db refuses it";

// Goes through every field with Tab, as a user looking the request over does, then presses OK.
void lookOverAndConfirm(QDialog& editor)
{
    // Keys are sent to the application's focus widget, and there is none until a window of the
    // program is active.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    child<QLineEdit>(editor, u"partNumberEdit"_s)->setFocus();
    // The focus widget is asked for at each step because each Tab moves it. Leaving a field is a
    // moment when it could reformat or round its value, which must not count as a change by the
    // user.
    for (int field = 0; field < 10; ++field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    child<QPushButton>(editor, u"okButton"_s)->click();
}

// The widget that takes the typing. A DateField is only a holder, so its inner edit is returned;
// findChild gives null for a name that belongs to another kind of field, and that one is returned
// itself.
QWidget* fieldNamed(QDialog& editor, const QString& name)
{
    if (auto* date = editor.findChild<DateField*>(name))
        return date->edit();
    return child<QWidget>(editor, name);
}

// Two notches down: enough to move a drop-down list from no item past its first.
void turnWheel(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // A wheel notch is 120 units, negative towards the user. The event is sent straight to the
    // widget whether or not it has the focus, as when the mouse only hovers over it.
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. A
// test stores a request by SQL, queues a script for the editor, triggers the action in the main
// window and then compares the stored columns or what the editor showed.
class TestUntouched : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void editWithoutChangesKeepsEveryStoredValue_data();
    void editWithoutChangesKeepsEveryStoredValue();
    void copyWithoutChangesTakesOverEveryStoredValue_data();
    void copyWithoutChangesTakesOverEveryStoredValue();
    void changedFieldIsWrittenAsTyped_data();
    void changedFieldIsWrittenAsTyped();
    void editedTermsKeepTheirLineBreaks_data();
    void editedTermsKeepTheirLineBreaks();
    void storedOddityIsShownAsFaithfullyAsTheFieldCan_data();
    void storedOddityIsShownAsFaithfullyAsTheFieldCan();
    void wheelChangesOnlyTheFocusedField();
};

// The default locale belongs to the whole process. Qt Test calls this after each row, failed or
// skipped ones too, so no test inherits the locale of the one before.
void TestUntouched::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

// The stored values the editor cannot show as they are, one column at a time.
void TestUntouched::editWithoutChangesKeepsEveryStoredValue_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqlValue");

    // A NULL search key or status is never listed, so there is no editing it.
    for (const QString& column : RequestColumns.mid(1)) {
        if (!column.endsWith(u"Ind"_s) && column != u"Flag1"_s)
            QTest::addRow("%s NULL", qPrintable(column)) << column << u"NULL"_s;
    }
    // The byte ff never occurs in UTF-8, and c3 needs a continuation byte after it, which 28 is
    // not. The cast makes the value text without changing its bytes, so decoding it and writing it
    // back would lose them.
    for (const QString& column : {u"Art"_s, u"ArtInd"_s, u"Srok"_s, u"NameInd"_s})
        QTest::addRow("%s not UTF-8", qPrintable(column))
            << column << u"cast(x'57ff3731c328' as text)"_s;
    // SQLite keeps a blob as a blob whatever the column's declared type, so writing the same
    // letters back as text would still be a change.
    for (const QString& column : {u"Who"_s, u"Valuta"_s, u"Art"_s})
        QTest::addRow("%s blob", qPrintable(column)) << column << u"x'525542'"_s;
    // SQLite's printf repeats the character as many times as the precision says, here 200, and
    // SQLite does not enforce declared text lengths.
    QTest::newRow("Art longer than declared") << u"Art"_s << u"printf('%.200c', 'W')"_s;
    // Neither 'abc' nor '12,50' is a number to SQLite, so both stay text even in a numeric column.
    // 9e999 is too large for a double and becomes infinity. 15.755 has a third decimal that a
    // field of two decimals would round away.
    for (const QString& column : {u"PriceZ"_s, u"PriceP"_s}) {
        const QByteArray name = column.toLatin1();
        QTest::addRow("%s text", name.data()) << column << u"'abc'"_s;
        QTest::addRow("%s empty text", name.data()) << column << u"''"_s;
        QTest::addRow("%s blob", name.data()) << column << u"x'3132'"_s;
        QTest::addRow("%s infinity", name.data()) << column << u"9e999"_s;
        QTest::addRow("%s 1e300", name.data()) << column << u"1e300"_s;
        QTest::addRow("%s negative", name.data()) << column << u"-5.5"_s;
        QTest::addRow("%s fraction of a kopeck", name.data()) << column << u"15.755"_s;
        QTest::addRow("%s decimal comma", name.data()) << column << u"'12,50'"_s;
    }
    QTest::newRow("DateP with a time") << u"DateP"_s << u"'2011-03-05 10:00:00'"_s;
    QTest::newRow("DateP ISO with T") << u"DateP"_s << u"'2011-03-05T10:00'"_s;
    QTest::newRow("DateP regional") << u"DateP"_s << u"'05.03.2011'"_s;
    QTest::newRow("DateP empty") << u"DateP"_s << u"''"_s;
    QTest::newRow("DateP 30 February") << u"DateP"_s << u"'2011-02-30'"_s;
    // Counted from 1899-12-30, 40607 days is 2011-03-05 and .75 is 18:00; a field that shows only
    // the date must not cut the fraction off.
    QTest::newRow("DateP day count with a time") << u"DateP"_s << u"40607.75"_s;
    QTest::newRow("DateP after 9999") << u"DateP"_s << u"'10000-01-01'"_s;
    QTest::newRow("DateP date zero") << u"DateP"_s << u"'1899-12-30'"_s;
    QTest::newRow("Flag1 text") << u"Flag1"_s << u"'x1'"_s;
    QTest::newRow("Flag1 outside the choices") << u"Flag1"_s << u"7"_s;
    QTest::newRow("Flag1 real") << u"Flag1"_s << u"2.5"_s;
}

void TestUntouched::editWithoutChangesKeepsEveryStoredValue()
{
    QFETCH(QString, column);
    QFETCH(QString, sqlValue);
    // The locale is set before the fixture is made, so the window and the editor are built under
    // it. Each pass starts from a new window and a new table, and nothing carries over from the
    // pass before.
    for (const QLocale& locale : {Russian, English, German, QLocale::c()}) {
        QLocale::setDefault(locale);
        MainWindowFixture fixture;
        storeRequestWith(column, sqlValue);
        if (!startListingEverything(fixture))
            QSKIP(NotOnAServer);
        // Taken after the start, so that only what the edit itself does is compared.
        const QStringList before = storedColumns(1, RequestColumns);
        // Queued before the action is triggered: the editor is modal, and trigger() returns only
        // when it has closed.
        fixture.dialogs.modalScripts.append(lookOverAndConfirm);

        child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
        // The editor's window and nothing else: a refusal or an error message would be one more
        // entry here.
        QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
        QCOMPARE(storedColumns(1, RequestColumns), before);
    }
}

void TestUntouched::copyWithoutChangesTakesOverEveryStoredValue_data()
{
    // The copy is tried on the same rows; they go to whichever test's data function is running.
    editWithoutChangesKeepsEveryStoredValue_data();
}

void TestUntouched::copyWithoutChangesTakesOverEveryStoredValue()
{
    QFETCH(QString, column);
    QFETCH(QString, sqlValue);
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    storeRequestWith(column, sqlValue);
    if (!startListingEverything(fixture))
        QSKIP(NotOnAServer);
    fixture.dialogs.modalScripts.append(lookOverAndConfirm);

    child<QAction>(*fixture.window, u"copyRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Копирование записи "_s});
    // The copied request is the only one in the table, so the copy gets key 2. The values are
    // compared with the request's own, not with a list of expected ones.
    QCOMPARE(storedColumns(2, CopiedColumns), storedColumns(1, CopiedColumns));
    // The date and the status are not taken over: the copy is dated today and has status 0, though
    // the copied request was stored with 1. Text comes back from storedColumns in quotes, hence
    // those around the date.
    QCOMPARE(storedColumns(2, {u"DateZ"_s, u"Flag1"_s}),
             (QStringList{u'\'' + QDate::currentDate().toString(Qt::ISODate) + u'\'', u"0"_s}));
}

void TestUntouched::changedFieldIsWrittenAsTyped_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the column and its search key; empty: refused
    // The message expected when OK is refused. A row fills either this or the stored value, never
    // both.
    QTest::addColumn<QString>("refusal");

    const QString price = u"Неверная цена: "_s;
    const QString date = u"Неверная дата: "_s;
    QTest::newRow("part number not UTF-8")
        << u"Art"_s << u"cast(x'57ff' as text)"_s << u"partNumberEdit"_s << u"W712"_s
        << u"'W712' 'w712'"_s << QString();
    QTest::newRow("customer blob") << u"Who"_s << u"x'41'"_s << u"customerEdit"_s << u"Petrov"_s
                                   << u"'Petrov' 'petrov'"_s << QString();
    // Left alone, the text '12,50' stays as it is; typed again, the same characters are written as
    // the number 12.5.
    QTest::newRow("price with a decimal comma, typed again")
        << u"PriceZ"_s << u"'12,50'"_s << u"purchasePriceEdit"_s << u"12,50"_s << u"12.5"_s
        << QString();
    // A negative price is kept while untouched, yet refused once the user types it.
    QTest::newRow("negative price, typed again")
        << u"PriceZ"_s << u"-5.5"_s << u"purchasePriceEdit"_s << u"-5,50"_s << QString()
        << price + u"-5,50"_s;
    QTest::newRow("price of 1e300, replaced")
        << u"PriceP"_s << u"1e300"_s << u"salePriceEdit"_s << u"100"_s << u"100.0"_s << QString();
    QTest::newRow("fraction of a kopeck, typed again")
        << u"PriceP"_s << u"15.755"_s << u"salePriceEdit"_s << u"15,755"_s << QString()
        << price + u"15,755"_s;
    QTest::newRow("date after 9999, typed again")
        << u"DateP"_s << u"'10000-01-01'"_s << u"priceDateEdit"_s << u"01.01.10000"_s << QString()
        << date + u"01.01.10000"_s;
    // The time is lost only because the user typed a date without one.
    QTest::newRow("date with a time, replaced")
        << u"DateP"_s << u"'2011-03-05 10:00:00'"_s << u"priceDateEdit"_s << u"05.03.2011"_s
        << u"'2011-03-05'"_s << QString();
}

void TestUntouched::changedFieldIsWrittenAsTyped()
{
    QFETCH(QString, column);
    QFETCH(QString, sqlValue);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    storeRequestWith(column, sqlValue);
    if (!startListingEverything(fixture))
        QSKIP(NotOnAServer);
    const QStringList before = storedColumns(1, RequestColumns);
    bool editorStillOpen = false;
    // Capturing by reference is fine here, since the script runs inside trigger() while these
    // locals are still alive.
    fixture.dialogs.modalScripts.append([&](QDialog& editor) {
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QWidget* typedInto = fieldNamed(editor, field);
        typedInto->setFocus();
        retype(typedInto, typed);
        child<QPushButton>(editor, u"okButton"_s)->click();
        // Read right after the click, which is handled before click() returns: an accepted editor
        // is hidden by now, a refused one is still on the screen.
        editorStillOpen = editor.isVisible();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    if (!refusal.isEmpty()) {
        QVERIFY(editorStillOpen);
        QCOMPARE(fixture.dialogs.shown,
                 (QStringList{u"window: Редактирование записи "_s, refusal}));
        QCOMPARE(storedColumns(1, RequestColumns), before);
        return;
    }
    QVERIFY(!editorStillOpen);
    // Art has the search key ArtInd, which must be written along with it. PriceZInd is no column,
    // so for a price the value alone is compared.
    const QString keyColumn = column + u"Ind"_s;
    const bool hasKey = RequestColumns.contains(keyColumn);
    QCOMPARE(
        storedColumns(1, hasKey ? QStringList{column, keyColumn} : QStringList{column}).join(u' '),
        stored);
    QStringList othersBefore = before;
    QStringList othersAfter = storedColumns(1, RequestColumns);
    // The columns that were meant to change are blanked on both sides, so the comparison below
    // covers the rest: changing one field must not rewrite another. For a column without a key
    // indexOf gives -1 and the key is passed over.
    for (const QString& written : {column, keyColumn}) {
        const qsizetype at = RequestColumns.indexOf(written);
        if (at >= 0)
            othersBefore[at] = othersAfter[at] = QString();
    }
    QCOMPARE(othersAfter, othersBefore);
}

void TestUntouched::editedTermsKeepTheirLineBreaks_data()
{
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<QString>("stored");
    // The line breaks are joined in with char(), as SQLite string literals have no backslash
    // escapes.
    const QString cr = u"char(13)"_s;
    const QString lf = u"char(10)"_s;
    QTest::newRow("CRLF, a letter typed") << u"'строка1' || %1 || %2 || 'строка2'"_s.arg(cr, lf)
                                          << false << u"'строка1\r\nстрока2x'"_s;
    QTest::newRow("CRLF, a line typed") << u"'строка1' || %1 || %2 || 'строка2'"_s.arg(cr, lf)
                                        << true << u"'строка1\r\nстрока2\r\nx'"_s;
    QTest::newRow("CR alone") << u"'a' || %1 || 'b'"_s.arg(cr) << false << u"'a\rbx'"_s;
    // The first break is CR LF and the second LF alone. A text edit gives both back as the same
    // line break, so the stored text is needed to tell them apart.
    QTest::newRow("mixed, each kept")
        << u"'a' || %1 || %2 || 'b' || %2 || 'c'"_s.arg(cr, lf) << false << u"'a\r\nb\ncx'"_s;
    QTest::newRow("LF, a line typed") << u"'a' || %1 || 'b'"_s.arg(lf) << true << u"'a\nb\nx'"_s;
}

// Typing into the terms keeps the bytes of every line break the user did not touch; a new one
// is written as the text's own.
void TestUntouched::editedTermsKeepTheirLineBreaks()
{
    QFETCH(QString, sqlValue);
    QFETCH(bool, newLine);
    QFETCH(QString, stored);
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    storeRequestWith(Schema::DeliveryTerms, sqlValue);
    if (!startListingEverything(fixture))
        QSKIP(NotOnAServer);
    fixture.dialogs.modalScripts.append([newLine](QDialog& editor) {
        auto* terms = child<QPlainTextEdit>(editor, u"deliveryTermsEdit"_s);
        terms->setFocus();
        // With Ctrl, End goes to the end of the whole text and not of the first line, so the x
        // lands after the last stored character.
        QTest::keyClick(terms, Qt::Key_End, Qt::ControlModifier);
        if (newLine)
            QTest::keyClick(terms, Qt::Key_Return);
        QTest::keyClicks(terms, u"x"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(storedColumns(1, {Schema::DeliveryTerms}).join(u' '), stored);
}

void TestUntouched::storedOddityIsShownAsFaithfullyAsTheFieldCan_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<QString>("shown");

    // A value that fits is shown with two decimals, so -5.5 becomes -5,50. 1e300 and 15.755 would
    // be distorted that way and are shown in full.
    QTest::newRow("ru negative") << Russian << u"-5.5"_s << u"-5,50"_s;
    QTest::newRow("ru 1e300") << Russian << u"1e300"_s << u"1e+300"_s;
    QTest::newRow("ru fraction of a kopeck") << Russian << u"15.755"_s << u"15,755"_s;
    QTest::newRow("ru decimal comma") << Russian << u"'12,50'"_s << u"12,50"_s;
    // The stored comma is understood under a locale that writes a point, and the price is shown in
    // that locale's way.
    QTest::newRow("en decimal comma") << English << u"'1500,75'"_s << u"1500.75"_s;
    // A missing price is shown as an empty field, not as zero.
    QTest::newRow("en NULL") << English << u"NULL"_s << QString();
    QTest::newRow("en price") << English << u"1500"_s << u"1500.00"_s;
}

void TestUntouched::storedOddityIsShownAsFaithfullyAsTheFieldCan()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, sqlValue);
    QFETCH(QString, shown);
    QLocale::setDefault(locale);
    MainWindowFixture fixture;
    storeRequestWith(u"PriceZ"_s, sqlValue);
    QVERIFY(startListingEverything(fixture));
    QString shownInEditor;
    // The text is copied out while the editor is open; the script only reads it and does not press
    // OK.
    fixture.dialogs.modalScripts.append([&shownInEditor](QDialog& editor) {
        shownInEditor = child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(shownInEditor, shown);
}

void TestUntouched::wheelChangesOnlyTheFocusedField()
{
    QLocale::setDefault(Russian);
    MainWindowFixture fixture;
    storeRequestWith(u"Who"_s, u"'Иванов'"_s);
    // A second customer, so that there is another name for the wheel to move to.
    execSql(u"insert into T1 (Who, Flag1) values ('Петров', 0)"_s);
    QVERIFY(startListingEverything(fixture));
    QStringList before;
    QStringList afterWheelElsewhere;
    QStringList afterWheelInField;
    fixture.dialogs.modalScripts.append([&](QDialog& editor) {
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* price = child<PriceSpinBox>(editor, u"purchasePriceEdit"_s);
        auto* customer = child<AutoCompleteCombo>(editor, u"customerEdit"_s);
        const auto texts = [&] { return QStringList{price->text(), customer->currentText()}; };
        before = texts();
        // The focus is put on a third field first, so neither of the two the wheel turns over has
        // it.
        child<QLineEdit>(editor, u"partNumberEdit"_s)->setFocus();
        turnWheel(price);
        turnWheel(customer);
        afterWheelElsewhere = texts();
        // The same turns again with the focus in the field. Without this half, fields that ignore
        // the wheel altogether would pass the test.
        price->setFocus();
        turnWheel(price);
        customer->setFocus();
        turnWheel(customer);
        afterWheelInField = texts();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(afterWheelElsewhere, before);
    // Only the fact of a change is checked, not how far a notch moves the value.
    QVERIFY(afterWheelInField[0] != before[0]);
    QVERIFY(afterWheelInField[1] != before[1]);
}

// Makes the main function with a QApplication, which the windows and the focus need.
QTEST_MAIN(TestUntouched)
#include "tst_untouched.moc"
