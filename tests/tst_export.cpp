// Файл → Экспорт списка…: the listed requests in a CSV file that reads back to what the grid
// shows, in either regional format, and a file that appears only once it is whole.
#include "app/commands/CsvWriter.h"
#include "app/commands/ListExport.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestListModel.h"
#include "common/RadioGroup.h"
#include "tests/support/ColumnMenuInput.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Table = QList<QStringList>;

// Reads a whole CSV text as RFC 4180 writes it: fields split at the separator, a quoted field
// may hold separators, doubled quotes and line breaks, and every record ends with CR LF.
Table readCsv(const QString& text, QChar separator)
{
    // One pass over the characters, with quoted telling whether the current one lies inside
    // quotes. An empty text gives no records at all.
    Table records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (quoted) {
            // The doubled quote has to be looked for before the closing one: in "12"" x" the quote
            // after 12 would otherwise end the field. Both characters give one quote, and the
            // second is skipped.
            if (c == u'"' && at + 1 < text.size() && text[at + 1] == u'"') {
                field += u'"';
                ++at;
            } else if (c == u'"') {
                // The field keeps what it has collected; the separator or CR LF that follows is
                // what ends it.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            // A quote opens a quoted field only as the field's first character. Further on it is
            // an ordinary character, so a"b without quotes around it reads as a"b.
            quoted = true;
        } else if (c == separator) {
            // An empty field is appended too, so ";;" keeps its places and later columns do not
            // shift.
            record.append(field);
            field.clear();
        } else if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            // Only the pair ends a record. A lone CR or LF outside quotes falls to the last branch
            // and stays in the field.
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++at;
        } else {
            field += c;
        }
    }
    // A last record without its CR LF is still returned, while a text that ends with CR LF gets no
    // empty record after it.
    if (!record.isEmpty() || !field.isEmpty())
        records.append(record << field);
    return records;
}

// Every listed row of the grid as it shows it, in the grid's column order; the hidden columns
// left out.
Table gridRows(const MainWindow& window)
{
    const QTableView* grid = child<QTableView>(window, u"grid"_s);
    const QHeaderView* header = grid->horizontalHeader();
    Table rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList texts;
        for (int visual = 0; visual < header->count(); ++visual) {
            // The walk goes by the place on the screen and is turned into the model's column: with
            // column 1 moved to the front, place 0 gives column 1. This is the order the file is
            // expected to have.
            const int column = header->logicalIndex(visual);
            // The view is asked by the model's column, not by the place on the screen, so the
            // translation has to come first.
            if (!grid->isColumnHidden(column))
                texts.append(grid->model()->index(row, column).data().toString());
        }
        rows.append(texts);
    }
    return rows;
}

// Requests whose texts hold everything a CSV file must quote, NULLs and Cyrillic.
QList<Request> awkwardRequests()
{
    // with() leaves the request it is called on as it was, so the other rows can all start from
    // this one and change only what they name.
    const Request plain = Request()
                              .with(&Request::partNumber, u"W712"_s)
                              .with(&Request::name, u"Фильтр масляный"_s)
                              .with(&Request::salePrice, 1234.5)
                              .with(&Request::purchasePrice, 1000);
    // The order matters: writesTheListAsTheGridShowsIt looks up rows 1 to 3 of the file by their
    // place, and two other tests take the first row as the one with nothing to quote. The last
    // status, 7, is none of the known ones.
    return {plain,
            plain.with(&Request::partNumber, u"12\" x 3;4,5"_s)
                .with(&Request::name, u"\"Кавычки\" в начале"_s)
                .with(&Request::customer, u"ООО «Ромашка»; отдел, снабжения"_s)
                .with(&Request::status, 2),
            plain.with(&Request::name, u"две\r\nстроки\nи ещё одна"_s)
                .with(&Request::customer, QString())
                .with(&Request::currency, QString())
                .with(&Request::salePrice, QVariant())
                .with(&Request::priceDate, QVariant())
                .with(&Request::status, 3),
            plain.with(&Request::partNumber, u" пробелы "_s).with(&Request::status, 7)};
}

} // namespace

// Most tests here go the user's way: a MainWindowFixture gets its table and rows, the window is
// started, the answers for the dialogs are queued, exportAction is triggered, and then the file
// and the record of shown dialogs are checked. The answers must be queued before the trigger,
// because the dialogs come up during it. The first two tests call the writing functions directly,
// and cancelledExportLeavesNoFile calls exportList itself to stop it between rows.
class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void quotesOnlyWhatMustBeQuoted_data();
    void quotesOnlyWhatMustBeQuoted();
    void keepsTextsFromReadingAsFormulas_data();
    void keepsTextsFromReadingAsFormulas();
    void writesTheListAsTheGridShowsIt_data();
    void writesTheListAsTheGridShowsIt();
    void writesANulAsTheGridShowsIt();
    void writesTheShownColumnsInTheirOrder_data();
    void writesTheShownColumnsInTheirOrder();
    void writesFormulaTextsAsTexts_data();
    void writesFormulaTextsAsTexts();
    void suggestsTheDocumentsFolder_data();
    void suggestsTheDocumentsFolder();
    void cancelledDialogWritesNothing();
    void cancelledExportLeavesNoFile();
    void reportsAFileThatCannotBeWritten();
    void refusesAListThatFailedToOpen();
    void nameWithoutExtensionGetsCsv_data();
    void nameWithoutExtensionGetsCsv();
    void focusComesBackAfterTheExport_data();
    void focusComesBackAfterTheExport();
};

// Qt Test runs this after each data row, failed ones included. Several tests change the default
// locale, which is shared by the whole process, and the next row must not inherit it.
void TestExport::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestExport::quotesOnlyWhatMustBeQuoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << u"W712 масляный"_s << QChar(u';') << u"W712 масляный"_s;
    QTest::newRow("empty") << QString() << QChar(u';') << QString();
    QTest::newRow("the separator") << u"a;b"_s << QChar(u';') << u"\"a;b\""_s;
    // Only the separator in use forces quotes, so a comma stays bare while semicolons separate.
    QTest::newRow("the other separator") << u"a,b"_s << QChar(u';') << u"a,b"_s;
    QTest::newRow("a comma where it separates") << u"12,5"_s << QChar(u',') << u"\"12,5\""_s;
    // The three quotes of the text become six, and the enclosing pair makes eight.
    QTest::newRow("quotes doubled") << u"12\" \"x\""_s << QChar(u',') << u"\"12\"\" \"\"x\"\"\""_s;
    // One half of a line break is enough to need quotes, here a line feed and in the next row a
    // carriage return.
    QTest::newRow("line feed") << u"a\nb"_s << QChar(u',') << u"\"a\nb\""_s;
    QTest::newRow("carriage return") << u"a\rb"_s << QChar(u',') << u"\"a\rb\""_s;
}

void TestExport::quotesOnlyWhatMustBeQuoted()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, field);
    QCOMPARE(csvField(text, separator), field);
}

void TestExport::keepsTextsFromReadingAsFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // Each of the six first characters =, +, -, @, tab and carriage return gets an apostrophe put
    // before the text; the rest of the text is left alone.
    QTest::newRow("a formula") << u"=SUM(A1:A9)"_s << u"'=SUM(A1:A9)"_s;
    QTest::newRow("a plus") << u"+7 900 123-45-67"_s << u"'+7 900 123-45-67"_s;
    QTest::newRow("a minus") << u"-5"_s << u"'-5"_s;
    QTest::newRow("an at") << u"@склад"_s << u"'@склад"_s;
    QTest::newRow("a tab") << u"\t=1"_s << u"'\t=1"_s;
    QTest::newRow("a carriage return") << u"\r=1"_s << u"'\r=1"_s;
    // Only the very first character counts: a sign further in, or one behind a blank or a line
    // feed, leaves the text as it is.
    QTest::newRow("the sign inside") << u"W712=W713"_s << u"W712=W713"_s;
    QTest::newRow("a blank first") << u" =1"_s << u" =1"_s;
    QTest::newRow("a line feed first") << u"\n=1"_s << u"\n=1"_s;
    // A text that begins with an apostrophe gets no second one.
    QTest::newRow("an apostrophe first") << u"'=1"_s << u"'=1"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestExport::keepsTextsFromReadingAsFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(textNotFormula(text), written);
}

void TestExport::writesTheListAsTheGridShowsIt_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    // The two formats differ in both marks at once: where the comma is the decimal mark, the
    // semicolon has to separate, or 1234,5 would need quotes.
    QTest::newRow("ru_RU: decimal comma, semicolons")
        << QLocale(QLocale::Russian, QLocale::Russia) << QChar(u';');
    QTest::newRow("en_US: decimal point, commas")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u',');
}

void TestExport::writesTheListAsTheGridShowsIt()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    // Set before the window is built, so that the grid's texts and the file's are both made under
    // the locale of this row.
    QLocale::setDefault(locale);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(awkwardRequests());
    fixture.start();
    // "Все": every status is listed.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    // The name is Cyrillic on purpose, so the path itself is tested along with the contents.
    const QString path = fixture.directory.path() + u"/список.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    // The export is over when trigger() returns, which is why the file can be read straight away.
    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    // One dialog only, the save dialog: a successful export shows no message after it.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(fixture.dialogs.shown[0].startsWith(u"save: Экспорт списка / "_s));
    // A file's rows were read in read transactions of their own, none left open to hold it.
    if (!MainWindowFixture::testsTheServer())
        QVERIFY(!fixture.fileStore().transaction.isActive());
    const QByteArray bytes = fileContents(path);
    // The file begins with the UTF-8 byte-order mark. Its three bytes are cut off below, or they
    // would become part of the first title.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const Table table = readCsv(QString::fromUtf8(bytes.mid(3)), separator);

    // value(0) gives an empty list if nothing was read, so the comparison fails with a message
    // instead of reaching past the end. The status column is not among the titles.
    QCOMPARE(table.value(0),
             (QStringList{u"Партномер"_s, u"Наименование"_s, u"Продажа"_s, u"Закуп"_s, u"Валюта"_s,
                          u"Кто просил"_s, u"Где нашел"_s, u"Дата Цены"_s, u"Дата Запроса"_s}));
    const Table shown = gridRows(*fixture.window);
    // Checked first, since the comparison after it would also pass with both sides empty, and the
    // lookups by place below need rows 1 to 3.
    QCOMPARE(shown.size(), 4);
    QCOMPARE(table.mid(1), shown);
    // The lines from here on compare with fixed texts, because a mistake made alike by the grid
    // and the file would pass the comparison above. 1234.5 must come out as 1234,5 or 1234.5,
    // without a group separator.
    QCOMPARE(table[1][2], u"1234"_s + locale.decimalPoint() + u"5"_s);
    QCOMPARE(table[2][0], u"12\" x 3;4,5"_s);
    // The line breaks inside a field stay as stored, CR LF and lone LF alike.
    QCOMPARE(table[3][1], u"две\r\nстроки\nи ещё одна"_s);
    // A NULL price is an empty field, not a zero.
    QCOMPARE(table[3][2], QString());
}

// A NUL, which the file keeps and the server refuses, is written as the grid shows it, never raw:
// many programs would end the text there.
void TestExport::writesANulAsTheGridShowsIt()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a server holds no NUL");
    MainWindowFixture fixture;
    createRequestTable();
    const QString name = u"до"_s + QChar(u'\0') + u"после"_s;
    insertRequests({Request().with(&Request::partNumber, u"N1"_s).with(&Request::name, name)});
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    const QString path = fixture.directory.path() + u"/nul.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();

    const QByteArray bytes = fileContents(path);
    // Looked for in the raw bytes of the whole file, before any decoding.
    QVERIFY(!bytes.contains('\0'));
    // No locale is set in this test, so the separator is whatever the system's locale asks for.
    const Table table = readCsv(QString::fromUtf8(bytes.mid(3)), csvSeparator());
    const Table shown = gridRows(*fixture.window);
    QCOMPARE(table.mid(1), shown);
    // The NUL is replaced by U+FFFD rather than dropped, so the text after it is still there.
    QCOMPARE(table.value(1).value(1), u"до\uFFFDпосле"_s);
}

void TestExport::writesTheShownColumnsInTheirOrder_data()
{
    // Both lists hold model columns to be toggled in the column menu: "hidden" those visible at
    // the start, "shown" those hidden at the start.
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("nameFirst");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("row");
    const QStringList titles{u"Партномер"_s, u"Наименование"_s, u"Продажа"_s,
                             u"Закуп"_s,     u"Валюта"_s,       u"Кто просил"_s,
                             u"Где нашел"_s, u"Дата Цены"_s,    u"Дата Запроса"_s};
    // The first awkward request in the Russian format. Currency, customer, supplier and both dates
    // are not set there, so these values are the defaults of Request.
    const QStringList row{
        u"W712"_s, u"Фильтр масляный"_s, u"1234,5"_s,    u"1000"_s, QString(), QString(),
        QString(), u"05.03.2011"_s,      u"06.03.2011"_s};
    // The list is taken by value, so titles and row stay whole for the data rows that follow.
    const auto without = [](QStringList texts, int at) {
        texts.removeAt(at);
        return texts;
    };
    QTest::newRow("as designed: the status left out")
        << QList<int>() << QList<int>() << false << titles << row;
    QTest::newRow("the purchase price hidden")
        << QList<int>{3} << QList<int>() << false << without(titles, 3) << without(row, 3);
    // Eight of the nine visible columns go, and only column 1 is left.
    QTest::newRow("every column hidden but the name")
        << QList<int>{0, 2, 3, 4, 5, 6, 7, 8} << QList<int>() << false
        << QStringList{u"Наименование"_s} << QStringList{u"Фильтр масляный"_s};
    // The first two entries change places and mid(2) adds the rest from the third on.
    QTest::newRow("the name moved first")
        << QList<int>() << QList<int>() << true
        << (QStringList{u"Наименование"_s, u"Партномер"_s} + titles.mid(2))
        << (QStringList{u"Фильтр масляный"_s, u"W712"_s} + row.mid(2));
    // Column 9 is hidden at the start, so toggling it brings it in after the others. The file gets
    // the name of status 2, not its number.
    QTest::newRow("the status shown by the settings, by its name")
        << QList<int>() << QList<int>{9} << false << (titles + QStringList{u"Статус"_s})
        << (row + QStringList{u"Сообщил"_s});
}

// What the user sees is what a customer gets: columns the user hid with the column menu stay out
// of the file, and moved ones keep their place.
void TestExport::writesTheShownColumnsInTheirOrder()
{
    QFETCH(QList<int>, hidden);
    QFETCH(QList<int>, shown);
    QFETCH(bool, nameFirst);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, row);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    MainWindowFixture fixture;
    createRequestTable();
    // Status 2 is set for the data row that shows the status column; the other rows never see it.
    insertRequests({awkwardRequests().first().with(&Request::status, 2)});
    fixture.start();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    auto* grid = child<RequestGrid>(*fixture.window, u"grid"_s);
    // A toggle turns the column's state round, so one loop serves both lists.
    for (int column : hidden + shown)
        toggleColumn(*fixture.window, grid->columnTitle(column));
    // moveSection takes places on the screen: the second column goes to the first place, and the
    // part number moves to the second.
    if (nameFirst)
        grid->horizontalHeader()->moveSection(1, 0);
    const QString path = fixture.directory.path() + u"/shown.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    const Table table = readCsv(QString::fromUtf8(fileContents(path).mid(3)), u';');
    // The whole table is compared, so a surplus record or column fails as well as a missing one.
    QCOMPARE(table, (Table{titles, row}));
}

void TestExport::writesFormulaTextsAsTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("line");
    // The raw line is compared, not one read back, because the quotes themselves are under test.
    // The name is quoted here for its semicolon, with the apostrophe inside the quotes, while -5,5
    // stays a bare number. The two fields in a row without text are the NULL price's.
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia)
                           << QByteArray("'-15;\"'=A1;B1\";-5,5;;'\tEUR;'@склад;'+7 900;"
                                         "05.03.2011;06.03.2011\r\n");
    // With commas as separators the same name needs no quotes, and the price has a decimal point.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << QByteArray("'-15,'=A1;B1,-5.5,,'\tEUR,'@склад,'+7 900,"
                                         "3/5/2011,3/6/2011\r\n");
}

// A text a spreadsheet would calculate is written as a text; a negative price the program writes
// itself stays a number.
void TestExport::writesFormulaTextsAsTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, line);
    QLocale::setDefault(locale);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()
                        .with(&Request::partNumber, u"-15"_s)
                        .with(&Request::name, u"=A1;B1"_s)
                        .with(&Request::salePrice, -5.5)
                        .with(&Request::purchasePrice, QVariant())
                        .with(&Request::currency, u"\tEUR"_s)
                        .with(&Request::customer, u"@склад"_s)
                        .with(&Request::supplier, u"+7 900"_s)});
    // The status filter is left as it starts: a request with the default status is already listed.
    fixture.start();
    const QString path = fixture.directory.path() + u"/formulas.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    const QByteArray bytes = fileContents(path);
    // Everything after the first CR LF is the single data row, as the titles hold no line break.
    // The byte-order mark goes away with the titles, and the final CR LF must be there.
    QCOMPARE(bytes.mid(bytes.indexOf("\r\n") + 2), line);
}

void TestExport::suggestsTheDocumentsFolder_data()
{
    QTest::addColumn<bool>("documentsThere");
    // The folder is given relative to the fixture's temporary directory, which differs from run to
    // run.
    QTest::addColumn<QString>("folder");
    QTest::newRow("the documents folder") << true << u"/home/Documents"_s;
    QTest::newRow("no documents folder: home") << false << u"/home"_s;
}

// The dialog starts where the user keeps files to send, with the list's name, whatever folder the
// program runs in.
void TestExport::suggestsTheDocumentsFolder()
{
    QFETCH(bool, documentsThere);
    QFETCH(QString, folder);
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    const QString home = fixture.directory.path() + u"/home"_s;
    // mkpath makes the missing parents too, so one call creates either home alone or home with
    // Documents in it.
    QVERIFY(QDir().mkpath(documentsThere ? home + u"/Documents"_s : home));
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole process and QCOMPARE returns from the function when it
    // fails, so only a scope guard is sure to put it back for the next row.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        // qgetenv gives a null array for a variable that was not set. Writing that back would
        // leave it set but empty, so it is removed instead.
        if (configBefore.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configBefore);
    });
    // No user-dirs.dirs names another documents folder.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));

    // No file name is queued, so the dialog counts as cancelled; only what it was opened with
    // matters here.
    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    // The record holds the title, the suggested path and the file types, parted by slashes with
    // blanks. CSV comes first among the types.
    QCOMPARE(fixture.dialogs.shown,
             QStringList{u"save: Экспорт списка / "_s + fixture.directory.path() + folder +
                         u"/Запросы.csv / Файлы CSV (*.csv);;Книга Excel (*.xlsx)"_s});
}

void TestExport::cancelledDialogWritesNothing()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();

    // Without a queued file name the save dialog is answered as cancelled. It must stay the only
    // dialog, with no message after it.
    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(QDir(fixture.directory.path()).entryList({u"*.csv"_s}), QStringList());
}

// Cancelled half-way, the file is not there, and a file of the same name keeps its contents.
void TestExport::cancelledExportLeavesNoFile()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(awkwardRequests());
    fixture.start();
    const QList<ExportColumn> columns{{u"Партномер"_s, u"Art"_s}};
    const QString fresh = fixture.directory.path() + u"/fresh.csv"_s;
    const QString kept = fixture.directory.path() + u"/kept.csv"_s;
    QFile old(kept);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("before");
    // Closed here so that the old contents are on the disk before the export meets the file.
    old.close();
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    // With fewer than two rows the export could finish before it is stopped, and the test would
    // prove nothing.
    QCOMPARE(fixture.model().rowCount(), 4);
    // Returning false stops the export: it goes on at 0 rows written and stops at 1.
    const auto stopAtSecondRow = [](int written) { return written < 1; };

    // The same stop is tried on a name that is free and on one that is taken.
    for (const QString& path : {fresh, kept}) {
        const ExportResult result =
            exportList(fixture.model().listed(), columns, path, stopAtSecondRow);
        QCOMPARE(result.outcome, ExportOutcome::Cancelled);
    }
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(fileContents(kept), QByteArray("before"));
    // The pattern has a second star so that it also finds a leftover whose name is the target's
    // with something added.
    QCOMPARE(QDir(fixture.directory.path()).entryList({u"*.csv*"_s}), QStringList{u"kept.csv"_s});
}

void TestExport::reportsAFileThatCannotBeWritten()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    // The folder is never created, so the file cannot be opened for writing there.
    const QString path = fixture.directory.path() + u"/no such folder/список.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    // The save dialog, then the message.
    QCOMPARE(fixture.dialogs.shown.size(), 2);
    QVERIFY2(fixture.dialogs.shown[1].startsWith(u"Список не сохранён в файл "_s + path + u".\r"_s),
             qPrintable(fixture.dialogs.shown[1]));
    // The fixed wording checked above takes 28 characters besides the path, from its first word to
    // the carriage return. More than 30 means that a reason follows it.
    QVERIFY(fixture.dialogs.shown[1].size() > path.size() + 30);
    QVERIFY(!QFile::exists(path));
}

// No table to read: the list is closed, and there is nothing to export, not even the titles.
void TestExport::refusesAListThatFailedToOpen()
{
    if (MainWindowFixture::testsTheServer())
        QSKIP("a request file without its table");
    MainWindowFixture fixture;
    // The table is left out before the start, so the window opens with a list that could not be
    // read.
    fixture.start();
    QVERIFY(!fixture.model().isListed());
    // The failed start may have shown messages of its own; they are cleared so that only those of
    // the export are compared.
    fixture.dialogs.shown.clear();
    // An answer is queued although no dialog should ask for it: if one did, a file would be
    // written and both checks below would fail.
    fixture.dialogs.fileNameAnswers = {fixture.directory.path() + u"/список.csv"_s};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown,
             QStringList{u"Список не прочитан из БД: экспортировать нечего."_s});
    QCOMPARE(QDir(fixture.directory.path()).entryList({u"*.csv*"_s}), QStringList());
}

void TestExport::nameWithoutExtensionGetsCsv_data()
{
    // "typed" is the dialog's answer, "existing" a file put there beforehand, "answers" the
    // replies to the question, "written" the file expected to hold the export, empty for none, and
    // "asked" the questions expected.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("asked");
    const QString replace = u"question: Файл %1 уже существует. Заменить его?"_s;
    QTest::newRow("no extension") << u"Запросы"_s << QString() << QList<bool>() << u"Запросы.csv"_s
                                  << QStringList();
    QTest::newRow("another extension kept")
        << u"Запросы.txt"_s << QString() << QList<bool>() << u"Запросы.txt"_s << QStringList();
    // The dot belongs to the folder, so the name itself still counts as having no extension.
    QTest::newRow("a folder with a dot") << u"old.d/Запросы"_s << QString() << QList<bool>()
                                         << u"old.d/Запросы.csv"_s << QStringList();
    QTest::newRow("no extension, the CSV file there, replaced")
        << u"Запросы"_s << u"Запросы.csv"_s << QList<bool>{true} << u"Запросы.csv"_s
        << QStringList{replace.arg(u"Запросы.csv"_s)};
    QTest::newRow("no extension, the CSV file there, kept")
        << u"Запросы"_s << u"Запросы.csv"_s << QList<bool>{false} << QString()
        << QStringList{replace.arg(u"Запросы.csv"_s)};
}

// The dialog asked about the name as typed; the name with ".csv" added is asked about here, so
// that no file is replaced unasked.
void TestExport::nameWithoutExtensionGetsCsv()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, written);
    QFETCH(QStringList, asked);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({awkwardRequests().first()});
    fixture.start();
    QDir directory(fixture.directory.path());
    // Only one data row writes into this folder, but it is made for all of them to keep the test
    // the same.
    QVERIFY(directory.mkdir(u"old.d"_s));
    if (!existing.isEmpty()) {
        // The file closes at the end of this block, so "before" is on the disk when the export
        // starts.
        QFile old(directory.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("before");
    }
    fixture.dialogs.fileNameAnswers = {directory.filePath(typed)};
    fixture.dialogs.questionAnswers = answers;

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    // The first entry is the save dialog itself; what is left are the questions asked after it.
    QStringList shownAfterSaving = fixture.dialogs.shown.mid(1);
    // The temporary directory changes with every run, so it is cut off to leave the bare name the
    // data rows expect.
    for (QString& text : shownAfterSaving)
        text.replace(directory.path() + u'/', QString());
    QCOMPARE(shownAfterSaving, asked);
    if (!written.isEmpty())
        QVERIFY(fileContents(directory.filePath(written)).contains("W712"));
    if (!existing.isEmpty() && written.isEmpty())
        QCOMPARE(fileContents(directory.filePath(existing)), QByteArray("before"));
    // Nothing may be left under the name without its extension. Where the typed name is kept, as
    // with Запросы.txt, that file is the export and has to exist.
    QVERIFY(!QFile::exists(directory.filePath(typed)) || typed == written);
}

void TestExport::focusComesBackAfterTheExport_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("grid") << u"grid"_s;
    QTest::newRow("name filter") << u"nameFilter"_s;
}

// The file dialog has taken the focus; once the file is written the user goes on where they
// were: Ctrl+C in the grid copies the reply line as before the export.
void TestExport::focusComesBackAfterTheExport()
{
    QFETCH(QString, focus);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests(awkwardRequests());
    fixture.start();
    // Keyboard focus is given only within an active window, so this test has to show it and wait.
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    QWidget* focused = child<QWidget>(*fixture.window, focus);
    focused->setFocus();
    // The focus may arrive only with later events, so it is waited for. Without this the check
    // after the export could pass or fail by chance.
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const QString path = fixture.directory.path() + u"/список.csv"_s;
    fixture.dialogs.fileNameAnswers = {path};

    child<QAction>(*fixture.window, u"exportAction"_s)->trigger();
    QVERIFY(QFile::exists(path));
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    // The window has to be the active one again as well, or keys would not reach the focused
    // widget.
    QCOMPARE(QApplication::activeWindow(), fixture.window.get());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
