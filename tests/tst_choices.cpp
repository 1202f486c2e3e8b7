// The editor's choice lists held in memory: exactly what the three statements give for every
// kind of stored value, kept up to date by the program's own writes and undo, given up for the
// statements as soon as another program commits, and never used for a table whose collation,
// types or encoding the held lists do not know.
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "store/ListedRequest.h"
#include "store/Requests.h"
#include "store/UndoWrite.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<ChoiceList, 3> Lists{ChoiceList::Customers, ChoiceList::Suppliers,
                                          ChoiceList::Currencies};

// The list's statement run by SQLite itself on a connection of its own, each value as text.
QStringList statementTexts(ChoiceList list)
{
    const QString sql =
        u"SELECT DISTINCT %1 FROM T1 order by %1;"_s.arg(ChoiceLists::columnOf(list));
    sqlite3* database = nullptr;
    sqlite3_open_v2("db", &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr);
    QStringList texts;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_NULL)
            texts.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return texts;
}

void compareEveryList(RequestStore& store)
{
    for (ChoiceList list : Lists)
        QCOMPARE(store.choiceTexts(list), statementTexts(list));
}

// Every kind of value a text column may hold: an empty text, NULL, texts that differ only past
// a NUL or in bytes that are no UTF-8, bytes above 0x7F that order after ASCII, a blob beside a
// text of the same bytes, and duplicates.
void insertOddValues()
{
    insertRequests({Request(), Request(), Request(), Request(), Request(), Request(), Request()});
    const QStringList values{u"'Петров'"_s,
                             u"''"_s,
                             u"NULL"_s,
                             u"x'61'"_s,
                             u"'a'"_s,
                             u"'a'||char(0)||'b'"_s,
                             u"cast(x'61ff' as text)"_s};
    for (int row = 0; row < values.size(); ++row) {
        for (const QString& column : {u"Who"_s, u"Gde"_s, u"Valuta"_s})
            execSql(u"update T1 set %1 = %2 where Number = %3"_s.arg(
                column, values[(row + column.size()) % values.size()], QString::number(row + 1)));
    }
    execSql(u"insert into T1 (Who, Gde, Valuta, Flag1) select Who, Valuta, Gde, 0 from T1"_s);
    execSql(u"update T1 set Who = 'Zeta', Gde = 'Ёлка' where Number = 1"_s);
}

// The request table with the customer column declared otherwise.
QString requestTable(const QString& customerDeclaration)
{
    return u"create table T1 (Number integer primary key, Art varchar(100), ArtInd varchar(100), "
           u"Name varchar(255), NameInd varchar(255), Who %1, WhoInd varchar(100), "
           u"Gde varchar(100), GdeInd varchar(100), Valuta varchar(10), PriceZ float, "
           u"PriceP float, Srok varchar(8192), DateP date, DateZ date, Flag1 integer)"_s.arg(
               customerDeclaration);
}

void readChoices(RequestStore& store)
{
    store.choices.readInBackground();
    QTRY_VERIFY(store.choices.isReady());
}

RequestValues typedValues(const QString& customer, const QString& supplier, const QString& currency)
{
    RequestValues values;
    values.customer = customer;
    values.supplier = supplier;
    values.currency = currency;
    values.statusIndex = 0;
    return values;
}

} // namespace

class TestChoices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldListsAreTheStatementsLists();
    void listsFollowOwnWritesAndUndo();
    void anotherProgramsCommitLeavesItToTheStatements();
    void tablesTheListsDoNotKnowUseTheStatements_data();
    void tablesTheListsDoNotKnowUseTheStatements();
    void editorOffersWhatWasJustSaved();
    void listsAreReadAgainWithTheIndex();
};

void TestChoices::heldListsAreTheStatementsLists()
{
    WorkingDirectory directory;
    createRequestTable();
    insertOddValues();
    RequestStore store;
    store.connection.open();
    readChoices(store);
    compareEveryList(store);
    QVERIFY(store.choices.isReady());
}

void TestChoices::listsFollowOwnWritesAndUndo()
{
    WorkingDirectory directory;
    createRequestTable();
    insertOddValues();
    RequestStore store;
    store.connection.open();
    readChoices(store);

    WrittenRequest added;
    QCOMPARE(insertRequest(store, typedValues(u"Новый"_s, u"a"_s, u"EUR"_s), {}, &added),
             WriteFailure::None);
    compareEveryList(store);
    WrittenRequest edited;
    QCOMPARE(updateRequest(store, typedValues(u"Petrov"_s, QString(), u"USD"_s),
                           ListedRequest{1, {}, {}}, &edited),
             WriteFailure::None);
    compareEveryList(store);
    WrittenRequest deleted;
    QCOMPARE(deleteRequest(store, ListedRequest{2, {}, {}}, &deleted), WriteFailure::None);
    compareEveryList(store);
    for (const WrittenRequest* written : {&deleted, &edited, &added}) {
        QCOMPARE(undoWrite(store, *written), WriteFailure::None);
        compareEveryList(store);
    }
    QVERIFY2(store.choices.isReady(), "each write was followed, none dropped the lists");
}

void TestChoices::anotherProgramsCommitLeavesItToTheStatements()
{
    WorkingDirectory directory;
    createRequestTable();
    insertRequests({Request().with(&Request::customer, u"Иванов"_s)});
    RequestStore store;
    store.connection.open();
    readChoices(store);

    execSql(u"update T1 set Who = 'Сидоров'"_s);
    QCOMPARE(store.choiceTexts(ChoiceList::Customers), statementTexts(ChoiceList::Customers));
    QVERIFY(!store.choices.isReady());
    readChoices(store);
    execSql(u"insert into T1 (Who, Valuta, Flag1) values ('Агеев', 'CNY', 0)"_s);
    compareEveryList(store);
}

void TestChoices::tablesTheListsDoNotKnowUseTheStatements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("values");
    QTest::newRow("a collation other than the bytes'")
        << requestTable(u"varchar(100) collate nocase"_s)
        << u"('b', 'x', 'y', 0), ('A', 'x', 'y', 0), ('a', 'x', 'y', 0)"_s;
    QTest::newRow("numbers in a column without a type")
        << requestTable(QString())
        << u"(5, 'x', 'y', 0), ('5', 'x', 'y', 0), (5.0, 'x', 'y', 0), (4.5, 'x', 'y', 0)"_s;
    QTest::newRow("a file of UTF-16 texts, ordered by their UTF-16")
        << u"pragma encoding = 'UTF-16le';"_s + requestTable(u"varchar(100)"_s)
        << u"('\uFF21', 'x', 'y', 0), ('\U0001F600', 'x', 'y', 0), ('z', 'x', 'y', 0)"_s;
}

// The statements answer, with exactly their texts.
void TestChoices::tablesTheListsDoNotKnowUseTheStatements()
{
    QFETCH(QString, table);
    QFETCH(QString, values);
    WorkingDirectory directory;
    execSql(table);
    execSql(u"insert into T1 (Who, Gde, Valuta, Flag1) values "_s + values);
    RequestStore store;
    store.connection.open();
    store.choices.readInBackground();
    QTRY_VERIFY(!store.choices.isReading());
    QVERIFY(!store.choices.texts(ChoiceList::Customers));
    compareEveryList(store);
}

// Through the window: the editor opened once the lists are held offers the customer, supplier
// and currency another request was just saved with.
void TestChoices::editorOffersWhatWasJustSaved()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(
        {Request().with(&Request::customer, u"Иванов"_s).with(&Request::currency, u"RUB"_s)});
    fixture.startWithSearchIndex();
    QTRY_VERIFY(fixture.store->choices.isReady());
    fixture.dialogs.modalScripts.append([](QDialog& editor) {
        typeText(child<QLineEdit>(editor, u"partNumberEdit"_s), u"NEW-1"_s);
        typeText(child<AutoCompleteCombo>(editor, u"customerEdit"_s), u"Агеев"_s);
        typeText(child<AutoCompleteCombo>(editor, u"supplierEdit"_s), u"Ёлка"_s);
        typeText(child<AutoCompleteCombo>(editor, u"currencyEdit"_s), u"CNY"_s);
        child<RadioGroup>(editor, u"statusChoice"_s)->setItemIndex(0);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });
    QList<QStringList> offered;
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
    QVERIFY(fixture.store->choices.isReady());
    QCOMPARE(offered, (QList<QStringList>{statementTexts(ChoiceList::Customers),
                                          statementTexts(ChoiceList::Suppliers),
                                          statementTexts(ChoiceList::Currencies)}));
    QVERIFY(offered.first().contains(u"Агеев"_s));
}

// After another program's commit, once the file is quiet, the index is read again and the lists
// with it: the next editor is filled from them, not by the statements.
void TestChoices::listsAreReadAgainWithTheIndex()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::customer, u"Иванов"_s)});
    fixture.startWithSearchIndex();
    RequestStore& store = *fixture.store;
    QTRY_VERIFY(store.choices.isReady() && !store.choices.isReading());
    store.search.setQuietPeriod(50);

    execSql(u"insert into T1 (Who, Valuta, Flag1) values ('Агеев', 'CNY', 0)"_s);
    QVERIFY(fixture.list().refresh());
    QVERIFY(!store.search.isReady());
    QTRY_VERIFY(store.search.isReady());
    QTRY_VERIFY(!store.choices.isReading());
    QCOMPARE(store.choices.texts(ChoiceList::Customers),
             std::optional<QStringList>(statementTexts(ChoiceList::Customers)));
}

QTEST_MAIN(TestChoices)
#include "tst_choices.moc"
