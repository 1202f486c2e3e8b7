// The request editor on its own: its layout, the price and date fields, the drop-down lists'
// completion, the markup and terms menus, handing OK's values to its save, and cancelling.
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/RequestEditor.h"
#include "store/Requests.h"
#include "store/values/SearchKey.h"
#include "tests/support/Controls.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a RequestEditor, or one of its fields alone, with typed keys, clicks and triggered
// actions, and checks what the controls show and what reaches the save function. A test finds
// controls by object name, sets them up, acts, and then reads the controls, the messages recorded
// by ScriptedDialogs, or the values its own save function collected. Default locale, clipboard and
// keyboard focus are shared by the process, so tests that depend on regional formats set the
// locale before they build the editor, and cleanup() restores it.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

// A cancelled or empty prompt gets the first message; text that is there but does not read as a
// number gets the second.
const QString NoPercent = u"Вы не ввели % наценки!"_s;
const QString BadPercent = u"Неверное значение % наценки!! Не вводите символ %!!"_s;

// Members are built in this order and destroyed in reverse, so the scripted dialogs are in place
// for the editor's whole life. The save function accepts everything; tests that look at the saved
// values build their own editor instead.
struct EditorFixture {
    WorkingDirectory directory;
    ScriptedDialogs dialogs;
    RequestEditor editor{EditorMode::Edit, [](const RequestValues&) { return true; }};
};

} // namespace

// Each slot ending in _data fills the table for the test of the same name, which QTest then runs
// once per row, with cleanup() after each run.
class TestEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void placesTheControls_data();
    void placesTheControls();
    void startsEmpty();
    void offersTheMenus();
    void namesEveryControlOnce();
    void priceFieldReadsTheRegionalNumber_data();
    void priceFieldReadsTheRegionalNumber();
    void fixedMarkups_data();
    void fixedMarkups();
    void ownMarkup_data();
    void ownMarkup();
    void termsLinesGoBelowTheText_data();
    void termsLinesGoBelowTheText();
    void dateFieldRoundTrips_data();
    void dateFieldRoundTrips();
    void listsCompleteInTheItemsCase();
    void okHandsTheValuesToTheSave_data();
    void okHandsTheValuesToTheSave();
    void cancelAsksFirst();
    void escapeAsksAsCancelDoes();
    void ctrlEnterConfirmsFromEveryField_data();
    void ctrlEnterConfirmsFromEveryField();
    void enterAloneConfirmsNothing_data();
    void enterAloneConfirmsNothing();
    void altDownOpensTheCalendar();
};

// Runs even after a failed check has left a test early, so a Russian or English default never
// carries over into a test that sets none.
void TestEditor::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

// Positions are relative to a control's own parent, so the buttons' y of 4 does not place them
// beside the part number label at y 7. The caption is compared only for labels and buttons and
// stays empty for the rest.
void TestEditor::placesTheControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("partNumberLabel")
        << u"partNumberLabel"_s << QRect(16, 7, -1, -1) << u"Артикул"_s;
    QTest::newRow("partNumberEdit") << u"partNumberEdit"_s << QRect(16, 24, 416, 21) << QString();
    QTest::newRow("nameLabel") << u"nameLabel"_s << QRect(16, 47, -1, -1) << u"Наименование"_s;
    QTest::newRow("nameEdit") << u"nameEdit"_s << QRect(16, 64, 416, 21) << QString();
    QTest::newRow("customerLabel")
        << u"customerLabel"_s << QRect(16, 88, -1, -1) << u"Кто просил"_s;
    QTest::newRow("customerEdit") << u"customerEdit"_s << QRect(16, 104, 416, 21) << QString();
    QTest::newRow("supplierLabel")
        << u"supplierLabel"_s << QRect(16, 130, -1, -1) << u"Где нашел"_s;
    QTest::newRow("supplierEdit") << u"supplierEdit"_s << QRect(16, 144, 416, 21) << QString();
    QTest::newRow("purchasePriceLabel")
        << u"purchasePriceLabel"_s << QRect(16, 170, -1, -1) << u"Почем нашел"_s;
    QTest::newRow("purchasePriceEdit")
        << u"purchasePriceEdit"_s << QRect(16, 188, 98, 21) << QString();
    QTest::newRow("currencyLabel")
        << u"currencyLabel"_s << QRect(128, 170, -1, -1) << u"В какой валюте"_s;
    QTest::newRow("currencyEdit") << u"currencyEdit"_s << QRect(128, 188, 84, 21) << QString();
    QTest::newRow("salePriceLabel")
        << u"salePriceLabel"_s << QRect(224, 170, -1, -1) << u"Почем продал"_s;
    QTest::newRow("salePriceEdit") << u"salePriceEdit"_s << QRect(224, 188, 88, 21) << QString();
    QTest::newRow("priceDateLabel")
        << u"priceDateLabel"_s << QRect(328, 170, -1, -1) << u"Когда узнал цену"_s;
    QTest::newRow("priceDateEdit") << u"priceDateEdit"_s << QRect(328, 188, 103, 21) << QString();
    QTest::newRow("deliveryTermsLabel") << u"deliveryTermsLabel"_s << QRect(16, 216, -1, -1)
                                        << u"Срок поставки и другие условия:"_s;
    QTest::newRow("deliveryTermsEdit")
        << u"deliveryTermsEdit"_s << QRect(16, 232, 416, 49) << QString();
    QTest::newRow("statusChoice") << u"statusChoice"_s << QRect(16, 284, 417, 38) << QString();
    QTest::newRow("okButton") << u"okButton"_s << QRect(16, 4, 120, 25) << u"ОК"_s;
    QTest::newRow("cancelButton") << u"cancelButton"_s << QRect(312, 4, 120, 25) << u"Отмена"_s;
}

// A width or height of -1 is the control's own size; the date field is its 80-pixel edit with
// the 23-pixel calendar button beside it.
void TestEditor::placesTheControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    EditorFixture fixture;

    auto* control = fixture.editor.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    // Only the position is checked for the rows with -1, since a label's own size depends on the
    // font.
    if (geometry.width() > 0)
        QCOMPARE(control->size(), geometry.size());
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then click one of them.
        QVERIFY(!button->autoDefault() && !button->isDefault());
    }
}

void TestEditor::startsEmpty()
{
    // The expected "0,00" needs a decimal comma, and the locale has to be set before the fields
    // are created.
    QLocale::setDefault(Russian);
    EditorFixture fixture;
    RequestEditor& editor = fixture.editor;

    QCOMPARE(editor.size(), QSize(449, 366));
    QCOMPARE(editor.windowTitle(), u"Редактирование записи "_s);
    QCOMPARE(child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text(), u"0,00"_s);
    QCOMPARE(child<PriceSpinBox>(editor, u"salePriceEdit"_s)->minimum(), 0.0);
    // This upper limit is what cuts off the sale price in the "above the range" row of
    // fixedMarkups.
    QCOMPARE(child<PriceSpinBox>(editor, u"salePriceEdit"_s)->maximum(), 9999999.0);
    QCOMPARE(child<DateField>(editor, u"priceDateEdit"_s)->edit()->text(), QString());
    // An empty date field has no invalid date: its empty text stands for dateZero(), which
    // dateFieldRoundTrips relies on too.
    QCOMPARE(child<DateField>(editor, u"priceDateEdit"_s)->date(), dateZero());
    QCOMPARE(child<RadioGroup>(editor, u"statusChoice"_s)->itemIndex(), 0);
    QCOMPARE(child<AutoCompleteCombo>(editor, u"customerEdit"_s)->count(), 0);
    // findChildren returns the buttons in child order, so the comparison below checks the order of
    // the statuses as well as their captions. That order matters because a status is handed to the
    // save as an index.
    const QList<QAbstractButton*> statuses =
        child<RadioGroup>(editor, u"statusChoice"_s)->findChildren<QAbstractButton*>();
    QStringList statusCaptions;
    for (const QAbstractButton* status : statuses)
        statusCaptions.append(status->text());
    QCOMPARE(statusCaptions,
             (QStringList{u"Ищу"_s, u"Нашел"_s, u"Сообщил"_s, u"Заказали"_s, u"Приехало"_s}));
}

// Checks the captions in menu order without opening the menus.
void TestEditor::offersTheMenus()
{
    EditorFixture fixture;
    QCOMPARE(captions(child<QMenu>(fixture.editor, u"markupMenu"_s)->actions()),
             (QStringList{u"Наценить 5%"_s, u"Наценить 10%"_s, u"Наценить 15%"_s, u"Наценить 20%"_s,
                          u"Ввести свой % наценки"_s}));
    QCOMPARE(captions(child<QMenu>(fixture.editor, u"termsMenu"_s)->actions()),
             (QStringList{u"5-10 дней"_s, u"Требуемые реквизиты конечника для заказа"_s}));
    // With this policy Qt emits customContextMenuRequested instead of opening the field's standard
    // menu, which gives the editor's own menu its chance.
    QCOMPARE(child<PriceSpinBox>(fixture.editor, u"salePriceEdit"_s)->contextMenuPolicy(),
             Qt::CustomContextMenu);
    QCOMPARE(child<TermsEdit>(fixture.editor, u"deliveryTermsEdit"_s)->contextMenuPolicy(),
             Qt::CustomContextMenu);
}

// The tests reach controls by object name, so two controls sharing one would make a lookup return
// whichever is found first.
void TestEditor::namesEveryControlOnce()
{
    EditorFixture fixture;
    QCOMPARE(repeatedControlNames(fixture.editor), QStringList());
}

// The shown text follows the locale, while the written text has a decimal point and two decimals
// in every row.
void TestEditor::priceFieldReadsTheRegionalNumber_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QString>("written");

    // The field held 1.00 before the typing; once read, the text is shown again from the value.
    QTest::newRow("comma") << Russian << u"12,5"_s << u"12,50"_s << u"12.50"_s;
    // A point is not the Russian decimal sign, yet 12.5 must come out as twelve and a half,
    // neither refused nor read as 125.
    QTest::newRow("point alone under a decimal comma")
        << Russian << u"12.5"_s << u"12,50"_s << u"12.50"_s;
    QTest::newRow("point") << English << u"12.5"_s << u"12.50"_s << u"12.50"_s;
    // The comma groups thousands in English, so this is 1200 and not 1.2; the field shows the
    // number again without the separator.
    QTest::newRow("group separator") << English << u"1,200"_s << u"1200.00"_s << u"1200.00"_s;
    // A third decimal is accepted while typing, and 0,280 loses only its zero.
    QTest::newRow("zeros beyond two decimals") << Russian << u"0,280"_s << u"0,28"_s << u"0.28"_s;
}

void TestEditor::priceFieldReadsTheRegionalNumber()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shownAfter);
    QFETCH(QString, written);
    QLocale::setDefault(locale);
    EditorFixture fixture;
    PriceSpinBox* price = child<PriceSpinBox>(fixture.editor, u"purchasePriceEdit"_s);
    price->setValue(1);

    // Clearing first makes the typed keys the whole text instead of an addition to 1,00.
    price->clear();
    typeText(price, typed);
    // The text must still be exactly as typed here: the field neither swallows a key nor reformats
    // before it is asked to interpret.
    QCOMPARE(price->text(), typed);
    price->interpretText();
    QCOMPARE(price->writtenText(), written);
    QCOMPARE(price->text(), shownAfter);
}

// The sale price is the purchase price plus the percentage, rounded to two decimals and kept
// within the field's range.
void TestEditor::fixedMarkups_data()
{
    QTest::addColumn<double>("purchase");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sale");

    QTest::newRow("5% of 100") << 100.0 << u"markup5Action"_s << u"105,00"_s;
    QTest::newRow("10% of 100") << 100.0 << u"markup10Action"_s << u"110,00"_s;
    QTest::newRow("15% of 100") << 100.0 << u"markup15Action"_s << u"115,00"_s;
    QTest::newRow("20% of 100") << 100.0 << u"markup20Action"_s << u"120,00"_s;
    // 16.90 * 1.15 is 19.435 exactly on paper, but a double may hold slightly less; the result
    // must still be 19,44 and not 19,43.
    QTest::newRow("15% of 16.90 rounds the half up") << 16.90 << u"markup15Action"_s << u"19,44"_s;
    // 1.30 * 1.05 = 1.365, another half that has to go up.
    QTest::newRow("5% of 1.30") << 1.30 << u"markup5Action"_s << u"1,37"_s;
    // 123.45 * 1.05 = 129.6225, which rounds down.
    QTest::newRow("5% of 123.45") << 123.45 << u"markup5Action"_s << u"129,62"_s;
    QTest::newRow("nothing bought") << 0.0 << u"markup20Action"_s << u"0,00"_s;
    // 9500000 * 1.10 = 10450000 lies above the maximum, so the field stops at 9999999.
    QTest::newRow("above the range") << 9500000.0 << u"markup10Action"_s << u"9999999,00"_s;
}

void TestEditor::fixedMarkups()
{
    QFETCH(double, purchase);
    QFETCH(QString, item);
    QFETCH(QString, sale);
    QLocale::setDefault(Russian);
    EditorFixture fixture;
    child<PriceSpinBox>(fixture.editor, u"purchasePriceEdit"_s)->setValue(purchase);

    fixture.editor.findChild<QAction*>(item)->trigger();
    QCOMPARE(child<PriceSpinBox>(fixture.editor, u"salePriceEdit"_s)->text(), sale);
    // A fixed markup asks nothing and reports nothing, not even for a purchase price of zero or a
    // result beyond the range.
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// An answer without a value means the prompt was cancelled, while one holding an empty string
// means OK on an empty field. Both lead to the same message, but blanks count as a wrong number.
void TestEditor::ownMarkup_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("purchase");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("sale");

    // The sale price held 7.00 before; a message leaves it so.
    QTest::newRow("decimal comma")
        << Russian << 200.0 << std::optional(u"12,5"_s) << QString() << 225.0;
    QTest::newRow("decimal point")
        << English << 200.0 << std::optional(u"12.5"_s) << QString() << 225.0;
    QTest::newRow("exponent") << Russian << 100.0 << std::optional(u"1e1"_s) << QString() << 110.0;
    // 100 less 150% would be -50; the sale price field's minimum turns it into 0, and no message
    // appears.
    QTest::newRow("below -100 stops at 0")
        << Russian << 100.0 << std::optional(u"-150"_s) << QString() << 0.0;
    QTest::newRow("-100") << Russian << 100.0 << std::optional(u"-100"_s) << QString() << 0.0;
    QTest::newRow("cancelled") << Russian << 100.0 << std::optional<QString>() << NoPercent << 7.0;
    QTest::newRow("empty") << Russian << 100.0 << std::optional(QString()) << NoPercent << 7.0;
    QTest::newRow("blanks") << Russian << 100.0 << std::optional(u"   "_s) << BadPercent << 7.0;
    // Stricter than the price field, which accepts a point under a decimal comma: here the same
    // text is refused.
    QTest::newRow("point where a comma is expected")
        << Russian << 100.0 << std::optional(u"12.5"_s) << BadPercent << 7.0;
    QTest::newRow("percent sign") << Russian << 100.0 << std::optional(u"10%"_s) << BadPercent
                                  << 7.0;
    QTest::newRow("letters") << Russian << 100.0 << std::optional(u"abc"_s) << BadPercent << 7.0;
    // 1e400 is beyond the range of a double, so it is treated as unreadable and not as an enormous
    // markup.
    QTest::newRow("overflow") << Russian << 100.0 << std::optional(u"1e400"_s) << BadPercent << 7.0;
}

void TestEditor::ownMarkup()
{
    QFETCH(QLocale, locale);
    QFETCH(double, purchase);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    QFETCH(double, sale);
    QLocale::setDefault(locale);
    EditorFixture fixture;
    child<PriceSpinBox>(fixture.editor, u"purchasePriceEdit"_s)->setValue(purchase);
    // A recognisable earlier price: a refused percentage has to leave it alone, and an accepted
    // one has to replace it.
    child<PriceSpinBox>(fixture.editor, u"salePriceEdit"_s)->setValue(7);
    // Queued before the action is triggered, because the prompt takes its answer during the
    // trigger.
    fixture.dialogs.inputAnswers.append(typed);

    child<QAction>(fixture.editor, u"customMarkupAction"_s)->trigger();
    // The prompt is recorded first and a complaint after it, so the comparison also proves that
    // nothing is asked a second time.
    QStringList expected{u"input: Запрос % / Введи свой % наценки (без знака %)"_s};
    if (!message.isEmpty())
        expected.append(message);
    QCOMPARE(fixture.dialogs.shown, expected);
    QCOMPARE(child<PriceSpinBox>(fixture.editor, u"salePriceEdit"_s)->value(), sale);
}

// Each item goes on a line of its own after the existing text. An empty memo gets no blank line in
// front.
void TestEditor::termsLinesGoBelowTheText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty memo") << QString() << QStringList{u"fiveToTenDaysAction"_s}
                                << u"5-10 дней"_s;
    QTest::newRow("two lines") << u"a\nb"_s << QStringList{u"fiveToTenDaysAction"_s}
                               << u"a\nb\n5-10 дней"_s;
    // Choosing an item again adds it again; nothing looks for a line already there.
    QTest::newRow("twice") << QString()
                           << QStringList{u"fiveToTenDaysAction"_s, u"fiveToTenDaysAction"_s}
                           << u"5-10 дней\n5-10 дней"_s;
    // The item adds a whole form of several lines, and the space after each colon is part of the
    // expected text.
    QTest::newRow("customer details")
        << u"Оплата заранее"_s << QStringList{u"customerDetailsAction"_s}
        << u"Оплата заранее\nДля заказа требуются реквизиты конечника:\nНаименование: \nИНН: "
           u"\nАдрес: \nКонтактное лицо: \nE-Mail: \nтел (с кодом города): "_s;
}

void TestEditor::termsLinesGoBelowTheText()
{
    QFETCH(QString, before);
    QFETCH(QStringList, items);
    QFETCH(QString, after);
    EditorFixture fixture;
    child<TermsEdit>(fixture.editor, u"deliveryTermsEdit"_s)->setPlainText(before);

    // The items act on the same memo one after another, so the second sees what the first has
    // added.
    for (const QString& item : items)
        fixture.editor.findChild<QAction*>(item)->trigger();
    QCOMPARE(child<TermsEdit>(fixture.editor, u"deliveryTermsEdit"_s)->toPlainText(), after);
}

// Empty text, letters and an impossible day such as the 45th of month 13 all read as dateZero().
void TestEditor::dateFieldRoundTrips_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");

    QTest::newRow("ru") << Russian << u"05.03.2011"_s << QDate(2011, 3, 5);
    QTest::newRow("en four-digit year") << English << u"3/5/2011"_s << QDate(2011, 3, 5);
    // Two digits must mean 2011; Qt's plain date parsing would by default put the year 11 in 1911.
    QTest::newRow("en two-digit year") << English << u"3/5/11"_s << QDate(2011, 3, 5);
    QTest::newRow("empty") << Russian << QString() << dateZero();
    QTest::newRow("unreadable") << Russian << u"abc"_s << dateZero();
    QTest::newRow("no such day") << Russian << u"45.13.2011"_s << dateZero();
}

void TestEditor::dateFieldRoundTrips()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QLocale::setDefault(locale);
    // Built after the locale is set, and without an editor around it.
    DateField field;

    field.edit()->setText(typed);
    QCOMPARE(field.date(), date);
    // Writes the date just read back into the field, so the checks below test the field's own
    // formatting against its own parsing. For dateZero() that formatting must be empty text.
    field.setDate(field.date());
    QCOMPARE(field.date(), date);
    QCOMPARE(field.edit()->text().isEmpty(), date == dateZero());
    // The year is shown with all four digits even if two were typed, so the century is visible to
    // the user.
    if (date != dateZero())
        QVERIFY(field.edit()->text().contains(u"2011"_s));
}

void TestEditor::listsCompleteInTheItemsCase()
{
    AutoCompleteCombo combo;
    combo.addItems({u"Автодок"_s, u"Иванов"_s, u"ИВАНОВА"_s});
    // A combo box filled from empty selects its first item, so the edit text is emptied before the
    // typing starts.
    combo.setEditText(QString());
    QLineEdit* edit = combo.lineEdit();

    // Both names begin with these letters when case is ignored; the first in the list wins. The
    // text takes the item's capitals, and the part not typed is selected so that the next key
    // replaces it.
    typeText(&combo, u"ив"_s);
    QCOMPARE(combo.currentText(), u"Иванов"_s);
    QCOMPARE(edit->selectedText(), u"анов"_s);

    // The completion holds until the last letter: "иванов" still fits the second item, and the
    // final "а" leaves only the third, whose capitals replace the earlier ones.
    typeText(&combo, u"анова"_s);
    QCOMPARE(combo.currentText(), u"ИВАНОВА"_s);

    // What is left matches the second item if case is ignored, yet deleting must not complete or
    // change case, or the user could never shorten a text.
    QTest::keyClick(&combo, Qt::Key_Backspace);
    QCOMPARE(combo.currentText(), u"ИВАНОВ"_s);

    edit->setText(u"автод"_s);
    // Typing in the middle inserts at the cursor and leaves the letters behind it in place.
    edit->setCursorPosition(2);
    typeText(&combo, u"x"_s);
    QCOMPARE(combo.currentText(), u"авxтод"_s);

    // A text that fits no item stays as typed, since the list only suggests.
    edit->setText(u"ООО"_s);
    typeText(&combo, u" Ромашка"_s);
    QCOMPARE(combo.currentText(), u"ООО Ромашка"_s);

    // A pasted text is taken as it is; what is typed after it completes again.
    QApplication::clipboard()->setText(u"Иван"_s);
    edit->clear();
    QTest::keyClick(&combo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(combo.currentText(), u"Иван"_s);
    // "Иван" is the start of an item, so a selected remainder here would mean that the paste had
    // been completed.
    QVERIFY(edit->selectedText().isEmpty());
    typeText(&combo, u"о"_s);
    QCOMPARE(combo.currentText(), u"Иванов"_s);
}

// Both answers the save function can give are tried.
void TestEditor::okHandsTheValuesToTheSave_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << true;
    QTest::newRow("not saved") << false;
}

// A field that cannot be read never reaches the save; the save gets what the user confirmed,
// and the editor closes only when the save stored it, keeping everything typed otherwise.
void TestEditor::okHandsTheValuesToTheSave()
{
    QFETCH(bool, saved);
    ScriptedDialogs dialogs;
    // Declared before the editor because the save function keeps a reference to it. Its size tells
    // how often the save was called.
    QList<RequestValues> handed;
    RequestEditor editor(EditorMode::Add, [&handed, saved](const RequestValues& values) {
        handed.append(values);
        return saved;
    });
    // Shown without exec(), so the test keeps control while isVisible() can still tell an open
    // editor from a closed one.
    editor.show();
    child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
    // An index of -1 leaves no status chosen, the one thing that makes this first OK fail.
    child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(-1);

    child<QPushButton>(editor, u"okButton"_s)->click();
    QVERIFY(handed.isEmpty());
    QCOMPARE(dialogs.shown, QStringList{u"Выберите статус"_s});

    child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(2);
    child<QPushButton>(editor, u"okButton"_s)->click();
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed[0].partNumber, u"W712"_s);
    QCOMPARE(handed[0].statusIndex, 2);
    QCOMPARE(editor.isVisible(), !saved);
    // A dialog that has not finished also reports Rejected, so for the failed save the visibility
    // check above is the one that proves it stayed open.
    QCOMPARE(editor.result(), saved ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(child<QLineEdit>(editor, u"partNumberEdit"_s)->text(), u"W712"_s);
    // Still the one message about the status: when the save answers false, the editor adds none of
    // its own.
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestEditor::cancelAsksFirst()
{
    EditorFixture fixture;
    RequestEditor& editor = fixture.editor;
    editor.show();
    child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);

    // Answering no must leave the editor open with its text; the yes further down closes it.
    fixture.dialogs.questionAnswers = {false};
    child<QPushButton>(editor, u"cancelButton"_s)->click();
    QVERIFY(editor.isVisible());
    QCOMPARE(child<QLineEdit>(editor, u"partNumberEdit"_s)->text(), u"W712"_s);

    fixture.dialogs.questionAnswers = {true};
    child<QPushButton>(editor, u"cancelButton"_s)->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    // Exactly one question for each click, the second asked afresh although the first was refused.
    QCOMPARE(fixture.dialogs.shown,
             (QStringList{u"question: Отменить ?"_s, u"question: Отменить ?"_s}));
}

// Escape asks as Отмена does; Enter presses no button.
void TestEditor::escapeAsksAsCancelDoes()
{
    EditorFixture fixture;
    fixture.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.editor));
    auto* partNumber = child<QLineEdit>(fixture.editor, u"partNumberEdit"_s);
    typeText(partNumber, u"W712"_s);

    QTest::keyClick(partNumber, Qt::Key_Return);
    QVERIFY(fixture.editor.isVisible());
    QVERIFY(fixture.dialogs.shown.isEmpty());

    // No answer has been queued here, and the checks below show that the question then counts as
    // refused.
    QTest::keyClick(partNumber, Qt::Key_Escape);
    QVERIFY(fixture.editor.isVisible());
    QCOMPARE(partNumber->text(), u"W712"_s);
    QCOMPARE(fixture.dialogs.shown, QStringList{u"question: Отменить ?"_s});

    // The same key again, this time with a yes, so only the answer decides whether Escape closes
    // the editor.
    fixture.dialogs.questionAnswers = {true};
    QTest::keyClick(partNumber, Qt::Key_Escape);
    QVERIFY(!fixture.editor.isVisible());
    QCOMPARE(fixture.editor.result(), int(QDialog::Rejected));
}

// Every field is tried because several of them handle Enter themselves. The Cancel button is in
// the list too: with the focus there, Ctrl+Enter still confirms.
void TestEditor::ctrlEnterConfirmsFromEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const QStringList fields{u"partNumberEdit"_s, u"nameEdit"_s,          u"customerEdit"_s,
                             u"supplierEdit"_s,   u"purchasePriceEdit"_s, u"currencyEdit"_s,
                             u"salePriceEdit"_s,  u"priceDateEdit"_s,     u"deliveryTermsEdit"_s,
                             u"statusChoice"_s,   u"cancelButton"_s};
    for (const QString& field : fields) {
        QTest::addRow("%s, Ctrl+Return", qPrintable(field))
            << field << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
        // The keypad's Enter comes with the keypad modifier.
        QTest::addRow("%s, Ctrl+Enter", qPrintable(field))
            << field << Qt::Key_Enter
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier);
    }
}

// The values are handed over as they were: Ctrl+Enter leaves no line break in the terms.
void TestEditor::ctrlEnterConfirmsFromEveryField()
{
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedDialogs dialogs;
    QList<RequestValues> handed;
    RequestEditor editor(EditorMode::Add, [&handed](const RequestValues& values) {
        handed.append(values);
        return true;
    });
    editor.show();
    // Keyboard focus is given only inside an active window, so setFocus() below depends on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"W712"_s);
    child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->setPlainText(u"5-10 дней"_s);
    QWidget* control = child<QWidget>(editor, field);
    control->setFocus();
    // A compound control such as the date field or the status group may pass the focus to a child,
    // so either the control or something inside it counts.
    QTRY_VERIFY(QApplication::focusWidget() == control ||
                control->isAncestorOf(QApplication::focusWidget()));

    // The key goes to the widget that really has the focus, so it takes the route a user's key
    // would take, through that widget's own handling first.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // Exactly one call: a key handled by both the field and the editor would save the request
    // twice.
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed[0].partNumber, u"W712"_s);
    QCOMPARE(handed[0].deliveryTerms, u"5-10 дней"_s);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QVERIFY(dialogs.shown.isEmpty());
}

// Outside the terms memo Enter must change nothing in the terms; inside it, it is an ordinary text
// key and adds a line break. Even a focused OK button must not react.
void TestEditor::enterAloneConfirmsNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("terms");
    const QString terms = u"5-10 дней"_s;
    for (const QString& field : {u"nameEdit"_s, u"customerEdit"_s, u"salePriceEdit"_s,
                                 u"priceDateEdit"_s, u"statusChoice"_s, u"okButton"_s}) {
        QTest::addRow("%s, Return", qPrintable(field)) << field << Qt::Key_Return << terms;
        QTest::addRow("%s, Enter", qPrintable(field)) << field << Qt::Key_Enter << terms;
    }
    QTest::newRow("terms, Return: a new line")
        << u"deliveryTermsEdit"_s << Qt::Key_Return << terms + u'\n';
    QTest::newRow("terms, Enter: a new line")
        << u"deliveryTermsEdit"_s << Qt::Key_Enter << terms + u'\n';
}

// The editor has no default button: Enter alone never saves a request half typed.
void TestEditor::enterAloneConfirmsNothing()
{
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    QFETCH(QString, terms);
    ScriptedDialogs dialogs;
    QList<RequestValues> handed;
    RequestEditor editor(EditorMode::Add, [&handed](const RequestValues& values) {
        handed.append(values);
        return true;
    });
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto* termsEdit = child<TermsEdit>(editor, u"deliveryTermsEdit"_s);
    termsEdit->setPlainText(u"5-10 дней"_s);
    // setPlainText leaves the cursor at the start, where Enter would put the line break before the
    // text and not after it.
    termsEdit->moveCursor(QTextCursor::End);
    QWidget* control = child<QWidget>(editor, field);
    control->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == control ||
                control->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(handed.isEmpty());
    QVERIFY(editor.isVisible());
    QVERIFY(dialogs.shown.isEmpty());
    // Compared for every row: unchanged terms show that the key did not stray into the memo, and
    // the two memo rows expect one line break at the end.
    QCOMPARE(termsEdit->writtenText(), terms);
}

// The calendar opens from the keyboard, and the arrow keys and Enter pick a day in it.
void TestEditor::altDownOpensTheCalendar()
{
    QLocale::setDefault(Russian);
    EditorFixture fixture;
    fixture.editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.editor));
    auto* field = child<DateField>(fixture.editor, u"priceDateEdit"_s);
    // A known start date lets the single arrow press below be checked as one day later.
    field->setDate(QDate(2011, 3, 5));
    field->edit()->setFocus();

    // Sent to the edit part, which has the focus, as a user would press it.
    QTest::keyClick(field->edit(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(field->calendar()->isVisible());
    QCOMPARE(field->calendar()->selectedDate(), QDate(2011, 3, 5));
    // The keys that follow go to whatever has the focus, so they must wait until it has moved into
    // the calendar.
    QTRY_VERIFY(field->calendar()->isAncestorOf(QApplication::focusWidget()));
    // Right moves from 5 to 6 March; Return then takes that day and closes the calendar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!field->calendar()->isVisible());
    QCOMPARE(field->date(), QDate(2011, 3, 6));
    // The Return that picked the day must end in the calendar and not close the editor as well.
    QVERIFY(fixture.editor.isVisible());
}

// QTEST_MAIN creates the QApplication that the widgets need before any test runs. The .moc include
// has to follow because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
