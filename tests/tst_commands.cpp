// The record commands of the main window: add, copy and edit a request through the editor, and
// delete one; what each writes and where the list's cursor ends up.
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/EditorInput.h"
#include "tests/support/MainWindowFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Script = std::function<void(QDialog&)>;

// The cast is unchecked: call this only from a script whose window is known to be the editor,
// never for a message or another dialog.
RequestEditor& editorOf(QDialog& window)
{
    return static_cast<RequestEditor&>(window);
}

// Fills the editor as a user would and presses OK.
Script typeRequestAndConfirm(const QString& partNumber, int status = 0)
{
    // The values are captured by copy because the script runs later, when the parameters are gone.
    // The inner call has three arguments and so reaches the helper that types into a given window,
    // not this function again.
    return [partNumber, status](QDialog& window) {
        typeRequestAndConfirm(window, partNumber, status);
    };
}

Script pressOk()
{
    return [](QDialog& window) { child<QPushButton>(window, u"okButton"_s)->click(); };
}

// In a fresh table these become Number 1 to 8 with part numbers A1 to A8, so a row of the full
// list and a Number can be compared directly.
QList<Request> eightRequests()
{
    QList<Request> requests;
    for (int number = 1; number <= 8; ++number)
        requests.append(Request().with(&Request::partNumber, u"A"_s + QString::number(number)));
    return requests;
}

// The form in which DateZ is stored, independent of the default locale.
QString today()
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
}

} // namespace

// The tests share one order: create the table, fill it, start the window, queue a script for each
// editor expected, then trigger the action. The scripts must be queued before the trigger, because
// the editor is modal and the checks after the trigger already look at its outcome.
class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void addWritesTheTypedRequest();
    void addPutsTheCursorOnTheLastListedRow();
    void choiceListsOfferEveryStoredValue();
    void choiceListsHeldInMemoryOfferWhatWasJustSaved();
    void editTakesOverAndRewritesTheRequest();
    void editPutsTheCursorBack_data();
    void editPutsTheCursorBack();
    void editOfAnEmptyListShowsNoEditor();
    void copyStartsAsSearchedAndInsertsANewRequest();
    void copyOfAnEmptyListStartsEmpty();
    void nullChoiceValueIsLeftOut_data();
    void nullChoiceValueIsLeftOut();
    void failedWriteKeepsTheEditorOpen();
    void committedWriteClosesTheEditorWhenTheListCannotBeRead_data();
    void committedWriteClosesTheEditorWhenTheListCannotBeRead();
    void deleteAsksAndReloads_data();
    void deleteAsksAndReloads();
    void deleteOfAnEmptyListAsksAboutNothing();
};

// The default locale belongs to the whole process. Without this reset, the Russian or American one
// set by a test would change how prices and dates read in the next.
void TestCommands::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestCommands::addWritesTheTypedRequest()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()});
    fixture.start();
    QDate dateShown;
    // Starts as the opposite of the expected mode, so a script that did not run cannot pass.
    EditorMode modeShown = EditorMode::Edit;
    // The date and mode are read before anything is typed, since typing replaces the proposed
    // price date: today is shown, but 2011-03-05 is stored.
    fixture.dialogs.modalScripts.append([&dateShown, &modeShown](QDialog& window) {
        dateShown = child<DateField>(window, u"priceDateEdit"_s)->date();
        modeShown = editorOf(window).mode();
        typeRequestAndConfirm(u"W712"_s)(window);
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Добавление записи "_s});
    QCOMPARE(dateShown, QDate::currentDate());
    QCOMPARE(modeShown, EditorMode::Add);
    // The editor must be gone once the command returns, not merely hidden as a child of the
    // window.
    QCOMPARE(fixture.window->findChild<RequestEditor*>(), nullptr);
    // In SQL, joining with || gives NULL as soon as one part is NULL, so this one comparison also
    // proves that every column was written. The Ind columns must hold the lower-case form of their
    // neighbours, Cyrillic included: "МАСЛЯНЫЙ" becomes "масляный".
    QCOMPARE(scalar(u"select Art||'|'||ArtInd||'|'||Name||'|'||NameInd||'|'||Who||'|'||WhoInd"
                    u"||'|'||Gde||'|'||GdeInd||'|'||Valuta||'|'||Srok||'|'||DateP||'|'||Flag1"
                    u" from T1 where Number = 2"_s)
                 .toString(),
             u"W712|w712|Фильтр МАСЛЯНЫЙ|фильтр масляный|Иванов|иванов|Автодок|автодок|EUR|"
             u"5-10 дней\nпредоплата|2011-03-05|0"_s);
    // Prices keep their kopecks under a decimal comma: they are written with a point.
    QCOMPARE(
        scalar(u"select typeof(PriceZ)||PriceZ||'|'||PriceP from T1 where Number = 2"_s).toString(),
        u"real12.5|14.38"_s);
    // The request date is the day of adding, whatever price date was typed.
    QCOMPARE(scalar(u"select DateZ from T1 where Number = 2"_s).toString(), today());
    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 2}));
    QCOMPARE(fixture.currentPosition(), 2);
}

void TestCommands::addPutsTheCursorOnTheLastListedRow()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(eightRequests());
    fixture.start();
    fixture.moveCursorTo(3);
    // Status 1 keeps the new request out of the list, so the cursor cannot go to it.
    fixture.dialogs.modalScripts.append(typeRequestAndConfirm(u"hidden by the filter"_s, 1));

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    // Nine requests are stored but eight listed. The cursor leaves row 3 for the last listed row,
    // which is position 8 counted from one and grid row 7 counted from zero.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 9);
    QCOMPARE(fixture.model().rowCount(), 8);
    QCOMPARE(fixture.currentPosition(), 8);
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->currentIndex().row(), 7);
}

void TestCommands::choiceListsOfferEveryStoredValue()
{
    MainWindowFixture fixture;
    createRequestTable();
    // "Петров" occurs twice to show that duplicates are merged, and the values are inserted out of
    // order to show the sorting. Only the first request lacks a currency, so the empty entry
    // expected below comes from it.
    insertRequests(
        {Request().with(&Request::customer, u"Петров"_s).with(&Request::status, 4),
         Request().with(&Request::customer, u"Иванов"_s).with(&Request::currency, u"EUR"_s),
         Request().with(&Request::customer, u"Петров"_s).with(&Request::currency, u"RUB"_s)});
    fixture.start();
    QStringList customer;
    QStringList currency;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        const auto* customerList = child<AutoCompleteCombo>(window, u"customerEdit"_s);
        const auto* currencyList = child<AutoCompleteCombo>(window, u"currencyEdit"_s);
        for (int item = 0; item < customerList->count(); ++item)
            customer.append(customerList->itemText(item));
        for (int item = 0; item < currencyList->count(); ++item)
            currency.append(currencyList->itemText(item));
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QCOMPARE(customer, (QStringList{u"Иванов"_s, u"Петров"_s}));
    QCOMPARE(currency, (QStringList{QString(), u"EUR"_s, u"RUB"_s}));
    // The script reads the lists without pressing OK, so no fourth request may appear.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 3);
}

// The editor opened once the file's choice lists are held in memory offers the customer,
// supplier and currency another request was just saved with.
void TestCommands::choiceListsHeldInMemoryOfferWhatWasJustSaved()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(
        {Request().with(&Request::customer, u"Иванов"_s).with(&Request::currency, u"RUB"_s)});
    fixture.startWithSearchIndex();
    // The lists become ready only some time after the start. QTRY_VERIFY keeps the event loop
    // running until then; opening the editor earlier would not test the lists held in memory.
    QTRY_VERIFY(fixture.fileStore().choices.isReady());
    fixture.dialogs.modalScripts.append([](QDialog& editor) {
        typeText(child<QLineEdit>(editor, u"partNumberEdit"_s), u"NEW-1"_s);
        typeText(child<AutoCompleteCombo>(editor, u"customerEdit"_s), u"Агеев"_s);
        typeText(child<AutoCompleteCombo>(editor, u"supplierEdit"_s), u"Ёлка"_s);
        typeText(child<AutoCompleteCombo>(editor, u"currencyEdit"_s), u"CNY"_s);
        child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(0);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    QList<QStringList> offered;
    // This second script only reads. It serves the second trigger below, after the first editor
    // has saved its request.
    fixture.dialogs.modalScripts.append([&offered](QDialog& editor) {
        for (const QString& name : {u"customerEdit"_s, u"supplierEdit"_s, u"currencyEdit"_s}) {
            const auto* list = child<AutoCompleteCombo>(editor, name);
            QStringList items;
            for (int item = 0; item < list->count(); ++item)
                items.append(list->itemText(item));
            offered.append(items);
        }
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    // Saving must not have cost the lists their readiness, or the second editor would have been
    // filled some other way.
    QVERIFY(fixture.fileStore().choices.isReady());
    // The new values are sorted in among the old ones, not appended: "Агеев" stands before
    // "Иванов" and "CNY" before "RUB". The supplier list keeps an empty entry from the first
    // request, which has no supplier.
    QCOMPARE(offered,
             (QList<QStringList>{
                 {u"Агеев"_s, u"Иванов"_s}, {QString(), u"Ёлка"_s}, {u"CNY"_s, u"RUB"_s}}));
}

void TestCommands::editTakesOverAndRewritesTheRequest()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()
                        .with(&Request::partNumber, u"OC 90"_s)
                        .with(&Request::name, u"Oil filter"_s)
                        .with(&Request::customer, u"Petrov"_s)
                        .with(&Request::supplier, u"Exist"_s)
                        .with(&Request::currency, u"USD"_s)
                        .with(&Request::purchasePrice, 10.5)
                        .with(&Request::salePrice, 12)
                        .with(&Request::deliveryTerms, u"2 weeks"_s)
                        .with(&Request::priceDate, u"2011-03-05"_s)
                        .with(&Request::requestDate, u"2010-01-02"_s)
                        .with(&Request::status, 2)});
    fixture.start();
    // The request has status 2, and it must be listed for the edit command to have a current
    // record.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    QStringList taken;
    EditorMode modeShown = EditorMode::Add;
    fixture.dialogs.modalScripts.append([&taken, &modeShown](QDialog& window) {
        RequestEditor& editor = editorOf(window);
        modeShown = editor.mode();
        // All fields are read before the first change, so they show what the editor took over from
        // the record.
        taken =
            QStringList{child<QLineEdit>(editor, u"partNumberEdit"_s)->text(),
                        child<QLineEdit>(editor, u"nameEdit"_s)->text(),
                        child<AutoCompleteCombo>(editor, u"customerEdit"_s)->currentText(),
                        child<AutoCompleteCombo>(editor, u"supplierEdit"_s)->currentText(),
                        child<AutoCompleteCombo>(editor, u"currencyEdit"_s)->currentText(),
                        child<PriceSpinBox>(editor, u"purchasePriceEdit"_s)->text(),
                        child<PriceSpinBox>(editor, u"salePriceEdit"_s)->text(),
                        child<DateField>(editor, u"priceDateEdit"_s)->edit()->text(),
                        child<TermsEdit>(editor, u"deliveryTermsEdit"_s)->toPlainText(),
                        QString::number(child<RadioGroup>(editor, u"statusChoice"_s)->itemIndex())};
        // Only the name and the status change; the rest must be written back as it was read.
        child<QLineEdit>(editor, u"nameEdit"_s)->setText(u"Oil filter Knecht"_s);
        child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(3);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    QCOMPARE(modeShown, EditorMode::Edit);
    // The American locale shapes these texts: 10.5 shows as "10.50", 12 as "12.00" and 2011-03-05
    // as "3/5/2011".
    QCOMPARE(taken, (QStringList{u"OC 90"_s, u"Oil filter"_s, u"Petrov"_s, u"Exist"_s, u"USD"_s,
                                 u"10.50"_s, u"12.00"_s, u"3/5/2011"_s, u"2 weeks"_s, u"2"_s}));
    // Unlike adding, editing keeps the old request date instead of putting in today's. The price
    // returns from the shown "10.50" as the number 10.5, and NameInd follows the new name.
    QCOMPARE(scalar(u"select Name||'|'||NameInd||'|'||Flag1||'|'||DateZ||'|'||PriceZ from T1"_s)
                 .toString(),
             u"Oil filter Knecht|oil filter knecht|3|2010-01-02|10.5"_s);
    // Still one request: the edit updated the record and did not insert another.
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 1);
}

// Rows count from one, and 0 means that no row is current.
void TestCommands::editPutsTheCursorBack_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newStatus");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("rowAfter");

    QTest::newRow("stays listed") << 8 << 5 << 0 << 8 << 5;
    // Request 5 gets status 1 and drops out of the eight, leaving seven; the cursor moves to the
    // row before it, 5 - 1 = 4. The first row has none before it, so the cursor stays at 1, now on
    // the former second request.
    QTest::newRow("leaves the filtered list") << 8 << 5 << 1 << 7 << 4;
    QTest::newRow("first row leaves the list") << 8 << 1 << 1 << 7 << 1;
    QTest::newRow("only row leaves the list") << 1 << 1 << 1 << 0 << 0;
}

void TestCommands::editPutsTheCursorBack()
{
    QFETCH(int, requests);
    QFETCH(int, row);
    QFETCH(int, newStatus);
    QFETCH(int, rowsAfter);
    QFETCH(int, rowAfter);
    MainWindowFixture fixture;
    createRequestTable();
    // With requests = 1 only A1 is inserted, for the case where the list ends up empty.
    insertRequests(eightRequests().mid(0, requests));
    fixture.start();
    // The cursor is set through the grid, as a click would, and the model's index counts from
    // zero.
    child<QTableView>(*fixture.window, u"grid"_s)
        ->setCurrentIndex(child<RequestListModel>(*fixture.window, u"model"_s)->index(row - 1, 0));
    fixture.dialogs.modalScripts.append([newStatus](QDialog& window) {
        child<RadioGroup>(window, u"statusChoice"_s)->setItemIndex(newStatus);
        child<QPushButton>(window, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    // All requests are listed at the start in the order of their numbers, so the row edited is
    // also the Number to look up. The status is stored even when the request has left the list.
    QCOMPARE(scalar(u"select Flag1 from T1 where Number = "_s + QString::number(row)).toInt(),
             newStatus);
    QCOMPARE(fixture.model().rowCount(), rowsAfter);
    QCOMPARE(fixture.currentPosition(), rowAfter);
    // With an empty list this expects -1, the row of an invalid index.
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->currentIndex().row(), rowAfter - 1);
}

void TestCommands::editOfAnEmptyListShowsNoEditor()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    // The double click goes to the viewport, which is the widget that receives an item view's
    // mouse events. It is the second way into the edit command, hence the same message twice below
    // and no "window:" entry.
    QTest::mouseDClick(child<QTableView>(*fixture.window, u"grid"_s)->viewport(), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.shown, (QStringList{u"Нет записей для редактирования!"_s,
                                                 u"Нет записей для редактирования!"_s}));
}

void TestCommands::copyStartsAsSearchedAndInsertsANewRequest()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()
                        .with(&Request::partNumber, u"W712"_s)
                        .with(&Request::purchasePrice, 100)
                        .with(&Request::requestDate, u"2010-01-02"_s)
                        .with(&Request::status, 4)});
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    // No status has this value, so a script that did not run cannot be mistaken for one that saw
    // 0.
    int statusShown = -2;
    fixture.dialogs.modalScripts.append([&statusShown](QDialog& window) {
        statusShown = child<RadioGroup>(window, u"statusChoice"_s)->itemIndex();
        child<QPushButton>(window, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"copyRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Копирование записи "_s});
    // The copied record has status 4, but the editor starts with the 0 chosen in the search
    // filter.
    QCOMPARE(statusShown, 0);
    // The part number and price are copied, while the request date is today's and not 2010-01-02.
    // PriceZ is a real column, so SQLite turns 100 into the text "100.0".
    QCOMPARE(scalar(u"select Art||'|'||PriceZ||'|'||DateP||'|'||DateZ||'|'||Flag1 from T1 "
                    u"where Number = 2"_s)
                 .toString(),
             u"W712|100.0|2011-03-05|"_s + today() + u"|0"_s);
    // Both the original and its copy are listed, and the cursor is on the new one.
    QCOMPARE(fixture.currentPosition(), 2);
}

void TestCommands::copyOfAnEmptyListStartsEmpty()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    // OK is pressed with nothing typed, so what gets stored is exactly what the editor started
    // with.
    fixture.dialogs.modalScripts.append(pressOk());

    child<QAction>(*fixture.window, u"copyRequestAction"_s)->trigger();
    // An empty request is written with empty texts, zero prices and a fixed date rather than with
    // NULLs; a single NULL would turn the whole joined text into NULL.
    QCOMPARE(scalar(u"select Art||'|'||ArtInd||'|'||PriceZ||'|'||PriceP||'|'||DateP||'|'||Flag1 "
                    u"from T1"_s)
                 .toString(),
             u"||0.0|0.0|1899-12-30|0"_s);
}

void TestCommands::nullChoiceValueIsLeftOut_data()
{
    // Each row pairs a column of T1 with the editor's combo that offers its values.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("edit");
    QTest::newRow("who") << u"Who"_s << u"customerEdit"_s;
    QTest::newRow("where") << u"Gde"_s << u"supplierEdit"_s;
    QTest::newRow("currency") << u"Valuta"_s << u"currencyEdit"_s;
}

// A NULL value is no suggestion; the other values are offered and every command goes on.
void TestCommands::nullChoiceValueIsLeftOut()
{
    QFETCH(QString, column);
    QFETCH(QString, edit);
    MainWindowFixture fixture;
    createRequestTable();
    // The same name stands in all three columns, so one expected list serves every data row.
    insertRequests({Request()
                        .with(&Request::customer, u"Иванов"_s)
                        .with(&Request::supplier, u"Иванов"_s)
                        .with(&Request::currency, u"Иванов"_s),
                    Request().with(&Request::status, 4)});
    // The NULL has to be set by SQL after the insert. The column's name is joined into the
    // statement because SQL cannot bind a name as a parameter.
    execSql(u"update T1 set "_s + column + u" = NULL where Number = 2"_s);
    fixture.start();
    QList<QStringList> offered;
    // One script for each of the three commands. None presses OK, so the table is the same for all
    // three editors.
    for (int command = 0; command < 3; ++command)
        fixture.dialogs.modalScripts.append([&offered, edit](QDialog& window) {
            const auto* list = window.findChild<AutoCompleteCombo*>(edit);
            QStringList items;
            for (int item = 0; item < list->count(); ++item)
                items.append(list->itemText(item));
            offered.append(items);
        });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    child<QAction>(*fixture.window, u"copyRequestAction"_s)->trigger();
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown,
             (QStringList{u"window: Добавление записи "_s, u"window: Копирование записи "_s,
                          u"window: Редактирование записи "_s}));
    // A NULL turned into an empty text would show up as an extra, empty entry in these lists.
    QCOMPARE(offered, QList<QStringList>(3, QStringList{u"Иванов"_s}));
}

// The typed request survives a failed write: the editor stays open and the list is back.
void TestCommands::failedWriteKeepsTheEditorOpen()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("the file's own trigger refuses the write");
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(eightRequests().mid(0, 3));
    // The trigger makes SQLite abort every insert into T1, while reading still works; that is why
    // the list can come back after the failure.
    execSql(u"create trigger refuse before insert on T1 begin select raise(abort, 'no'); end"_s);
    fixture.start();
    fixture.moveCursorTo(2);
    bool stillOpen = false;
    QString artKept;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        typeRequestAndConfirm(u"W712"_s)(window);
        stillOpen = window.isVisible();
        artKept = child<QLineEdit>(window, u"partNumberEdit"_s)->text();
    });

    child<QAction>(*fixture.window, u"addRequestAction"_s)->trigger();
    QVERIFY(stillOpen);
    QCOMPARE(artKept, u"W712"_s);
    QCOMPARE(fixture.dialogs.shown,
             (QStringList{u"window: Добавление записи "_s, u"Ошибка записи данных в БД!"_s}));
    // The three requests are listed again and the cursor is back on row 2, where it was before the
    // command.
    QCOMPARE(fixture.model().rowCount(), 3);
    QCOMPARE(fixture.currentPosition(), 2);
}

void TestCommands::committedWriteClosesTheEditorWhenTheListCannotBeRead_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("storedAfter");
    // An added request gets the highest Number and so comes last. The edit replaces A1, because
    // the cursor is on the first row after the start.
    QTest::newRow("add") << false << u"A1,A2,A3,W712"_s;
    QTest::newRow("edit") << true << u"W712,A2,A3"_s;
}

// The write has committed, so the editor closes as after any save, however the list fares: an
// editor left open would save the request again at the next OK.
void TestCommands::committedWriteClosesTheEditorWhenTheListCannotBeRead()
{
    QFETCH(bool, edit);
    QFETCH(QString, storedAfter);
    if (MainWindowFixture::testsTheServer())
        QSKIP("SQLite's limit on the file's connection makes the list fail");
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(eightRequests().mid(0, 3));
    fixture.start();
    // This filter makes the list query use a LIKE pattern; without one, the limit set below would
    // have nothing to refuse.
    child<QLineEdit>(*fixture.window, u"partNumberFilter"_s)->setText(u"a"_s);
    QCOMPARE(fixture.model().rowCount(), 3);
    bool closed = false;
    // The limit is set inside the script, once the editor is open, so only the reload after the
    // save fails. "%a%" has three characters and the limit allows two.
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        // From now on SQLite refuses the list's patterns, "%a%" among them.
        sqlite3_limit(fixture.fileStore().connection.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 2);
        child<QLineEdit>(window, u"partNumberEdit"_s)->setText(u"W712"_s);
        child<QPushButton>(window, u"okButton"_s)->click();
        // Read directly after the click: the editor must have closed by itself, not when the
        // command ended.
        closed = !window.isVisible();
    });

    (edit ? child<QAction>(*fixture.window, u"editRequestAction"_s)
          : child<QAction>(*fixture.window, u"addRequestAction"_s))
        ->trigger();
    QVERIFY(closed);
    // The first entry is the editor's title, which differs between add and edit; after it only the
    // list's error may appear, not a write error.
    QCOMPARE(fixture.dialogs.shown.mid(1), QStringList{u"Ошибка обновления списка!"_s});
    // The inner query sorts by Number so that the joined part numbers come in a known order, and
    // it uses no LIKE that the lowered limit could refuse.
    QCOMPARE(scalar(u"select group_concat(Art, ',') from (select Art from T1 order by Number)"_s)
                 .toString(),
             storedAfter);
    // The model must report that it has no list rather than pass off the old rows as current.
    QVERIFY(!fixture.model().isListed());
}

void TestCommands::deleteAsksAndReloads_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QList<int>>("listedAfter");
    QTest::newRow("confirmed") << true << QList<int>{1, 3};
    QTest::newRow("cancelled") << false << QList<int>{1, 2, 3};
}

void TestCommands::deleteAsksAndReloads()
{
    QFETCH(bool, confirmed);
    QFETCH(QList<int>, listedAfter);
    // The question shows the date in the default locale's form: 2011-03-06 becomes 06.03.2011.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request(),
                    Request()
                        .with(&Request::customer, u"Иванов"_s)
                        .with(&Request::name, u"Фильтр"_s)
                        .with(&Request::requestDate, u"2011-03-06"_s),
                    Request()});
    fixture.start();
    fixture.moveCursorTo(2);
    // The answer has to be in place before the trigger, which asks the question and acts on it in
    // one go.
    fixture.dialogs.questionAnswers = {confirmed};

    child<QAction>(*fixture.window, u"deleteRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown,
             QStringList{u"question: Удалить запрос Иванов на Фильтр от 06.03.2011 ?"_s});
    QCOMPARE(scalar(u"select count(*) from T1 where Number = 2"_s).toInt(), confirmed ? 0 : 1);
    QCOMPARE(fixture.listedNumbers(), listedAfter);
    // The list is read again even after a refusal, so in both cases the cursor goes from row 2 to
    // the first row.
    QCOMPARE(fixture.currentPosition(), 1);
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), listedAfter.size());
}

void TestCommands::deleteOfAnEmptyListAsksAboutNothing()
{
    MainWindowFixture fixture;
    createRequestTable();
    // Status 1 is not listed at the start, so the list is empty although the table is not.
    insertRequests({Request().with(&Request::status, 1)});
    fixture.start();
    // The answer is yes, so that the unchanged count below shows that confirming without a current
    // record deletes nothing.
    fixture.dialogs.questionAnswers = {true};

    child<QAction>(*fixture.window, u"deleteRequestAction"_s)->trigger();
    // With no record the customer, name and date are empty, which leaves the doubled spaces in the
    // text.
    QCOMPARE(fixture.dialogs.shown, QStringList{u"question: Удалить запрос  на  от  ?"_s});
    QCOMPARE(scalar(u"select count(*) from T1"_s).toInt(), 1);
    QVERIFY(fixture.model().isListed());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
