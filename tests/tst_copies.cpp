// The three copies of the current request to the clipboard.
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Triggers the window's copy actions and compares the text they put on the clipboard character by
// character. Each test builds a MainWindowFixture, prepares the request table unless its absence
// is the point, and only then starts the window, so the list is read from what was set up. The
// clipboard and the default locale belong to the whole process: a comparison has to follow its own
// trigger, before the next copy replaces the text, and cleanup() puts the locale back.
class TestCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void copiesTheCurrentRequest_data();
    void copiesTheCurrentRequest();
    void copiesTheRequestUnderTheCursor();
    void copiesTheFixedPiecesOfAnEmptyList();
    void closedListLeavesTheClipboardAlone();
};

// QTest calls this after every data row as well as after every test, even when a check has failed,
// so one row's locale cannot reach the next.
void TestCopies::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

// The reply line is a space, the part number, " |  ", the name, then price, currency and terms
// behind their captions. The shorter copy is the same line cut off after the name.
void TestCopies::copiesTheCurrentRequest_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("artAndName");
    QTest::addColumn<QString>("partNumber");

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Later rows vary a field or two of this request and still expect its other values, such as
    // the price of 1500.
    const Request example = Request()
                                .with(&Request::partNumber, u"W712"_s)
                                .with(&Request::name, u"Фильтр масляный"_s)
                                .with(&Request::salePrice, 1500)
                                .with(&Request::currency, u"EUR"_s)
                                .with(&Request::deliveryTerms, u"5-10 дней"_s);
    QTest::newRow("whole price") << russian << example
                                 << u" W712 |  Фильтр масляный | Цена: 1500 EUR | Срок поставки: "
                                    u"5-10 дней"_s
                                 << u" W712 |  Фильтр масляный"_s << u"W712"_s;
    const Request halfPrice = example.with(&Request::salePrice, 12.5);
    QTest::newRow("decimal comma") << russian << halfPrice
                                   << u" W712 |  Фильтр масляный | Цена: 12,5 EUR | Срок "
                                      u"поставки: 5-10 дней"_s
                                   << u" W712 |  Фильтр масляный"_s << u"W712"_s;
    // Same request as the row above; only the default locale turns 12,5 into 12.5.
    QTest::newRow("decimal point") << english << halfPrice
                                   << u" W712 |  Фильтр масляный | Цена: 12.5 EUR | Срок "
                                      u"поставки: 5-10 дней"_s
                                   << u" W712 |  Фильтр масляный"_s << u"W712"_s;
    // The value needs nine significant digits, so formatting with QLocale's default of six would
    // give an exponent and lose the 25 hundredths.
    QTest::newRow("large price, no group separator")
        << russian << example.with(&Request::salePrice, 1234567.25)
        << u" W712 |  Фильтр масляный | Цена: 1234567,25 EUR | Срок поставки: 5-10 дней"_s
        << u" W712 |  Фильтр масляный"_s << u"W712"_s;
    // An empty currency still leaves the spaces on both sides of it, hence two before the bar, and
    // the line break inside the terms is copied as CR LF.
    QTest::newRow("two-line terms, no currency")
        << russian
        << example.with(&Request::currency, QString())
               .with(&Request::deliveryTerms, u"5-10 дней\r\nпредоплата"_s)
        << u" W712 |  Фильтр масляный | Цена: 1500  | Срок поставки: 5-10 дней\r\nпредоплата"_s
        << u" W712 |  Фильтр масляный"_s << u"W712"_s;
    QTest::newRow("spaces around the part number")
        << russian << example.with(&Request::partNumber, u" W712 "_s)
        << u"  W712  |  Фильтр масляный | Цена: 1500 EUR | Срок поставки: 5-10 дней"_s
        << u"  W712  |  Фильтр масляный"_s << u" W712 "_s;
}

void TestCopies::copiesTheCurrentRequest()
{
    QFETCH(QLocale, locale);
    QFETCH(Request, request);
    QFETCH(QString, all);
    QFETCH(QString, artAndName);
    QFETCH(QString, partNumber);
    // Set before the window exists, so that both building it and formatting the price happen under
    // the row's locale.
    QLocale::setDefault(locale);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({request});
    fixture.start();
    QClipboard* clipboard = QGuiApplication::clipboard();

    child<QAction>(*fixture.window, u"copyReplyLineAction"_s)->trigger();
    QCOMPARE(clipboard->text(), all);
    child<QAction>(*fixture.window, u"copyPartNumberAndNameAction"_s)->trigger();
    QCOMPARE(clipboard->text(), artAndName);
    child<QAction>(*fixture.window, u"copyPartNumberAction"_s)->trigger();
    QCOMPARE(clipboard->text(), partNumber);
    // Positions count from 1: copying has left the only request current.
    QCOMPARE(fixture.currentPosition(), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// The middle of three requests is chosen, so a copy that took the first or the last row would
// fail.
void TestCopies::copiesTheRequestUnderTheCursor()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::partNumber, u"first"_s),
                    Request().with(&Request::partNumber, u"second"_s),
                    Request().with(&Request::partNumber, u"third"_s)});
    fixture.start();
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);

    // Model rows count from 0, so row 1 is the second request and position 2 below.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    child<QAction>(*fixture.window, u"copyPartNumberAction"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"second"_s);
    QCOMPARE(fixture.currentPosition(), 2);
}

// The table exists but holds no rows, so the list opens normally and the copies still replace the
// clipboard text.
void TestCopies::copiesTheFixedPiecesOfAnEmptyList()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    QClipboard* clipboard = QGuiApplication::clipboard();

    child<QAction>(*fixture.window, u"copyReplyLineAction"_s)->trigger();
    // Every column reads as empty text, so only the fixed pieces remain.
    QCOMPARE(clipboard->text(),
             u" "_s + u" |  "_s + u" | Цена: "_s + u" "_s + u" | Срок поставки: "_s);
    child<QAction>(*fixture.window, u"copyPartNumberAndNameAction"_s)->trigger();
    QCOMPARE(clipboard->text(), u" "_s + u" |  "_s);
    // The previous copy left text on the clipboard; an empty part number must overwrite it rather
    // than be skipped.
    child<QAction>(*fixture.window, u"copyPartNumberAction"_s)->trigger();
    QCOMPARE(clipboard->text(), QString());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// A list that could not be read has nothing to copy, and the user is told.
void TestCopies::closedListLeavesTheClipboardAlone()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    // No createRequestTable() here: the window starts on a file without the table, which is what
    // leaves the list closed.
    MainWindowFixture fixture;
    fixture.start();
    // Drops whatever the start reported, so the comparison at the end sees only what the copy
    // action shows.
    fixture.dialogs.shown.clear();
    QGuiApplication::clipboard()->setText(u"before"_s);

    child<QAction>(*fixture.window, u"copyReplyLineAction"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(fixture.dialogs.shown, QStringList{u"Ошибка чтения данных из БД!"_s});
}

QTEST_MAIN(TestCopies)
#include "tst_copies.moc"
