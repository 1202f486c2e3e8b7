// Damaged and hostile files: the program gives its message or its documented fallback, never
// crashes or hangs, and changes nothing in the request file unless the user writes.
#include "app/list/RequestListModel.h"
#include "app/settings/XmlSessions.h"
#include "common/RadioGroup.h"
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <random>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the main window over request files, settings files and directory entries that hold
// something other than what the program expects. A test first builds a MainWindowFixture, then
// puts its input under the relative name db or sessions_fm, runs the window and checks what
// fixture.dialogs.shown has collected. Where the file must stay unchanged, its hash is taken after
// the input is written and before the window starts, then compared at the end. browseAndClose is
// the common pass that reads without writing; tests that need the editor queue a modal script
// before they trigger it.
const QString ReadFailed = u"Ошибка чтения данных из БД!"_s;
// Expected directly after ReadFailed. The tests compare the first two messages as a list, so the
// order counts as well as the texts.
const QString SelectFailed = u"Ошибка при выполнении процедуры выборки!"_s;

// The largest settings file a start reads.
constexpr qsizetype LargestSettingsFile = 1024 * 1024;

// Reads the file through SHA-256. A file that cannot be opened gives an empty array, which differs
// from the 32-byte digest of an empty file, so a file that vanished during the test does not pass
// for one that was merely empty.
QByteArray fileHash(const QString& path)
{
    // Opened anew on each call and closed by the destructor, so no handle from the first hash is
    // left while the window works on the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The seed is fixed and the C++ standard fixes the sequence of mt19937, so each run gets the same
// bytes and a failure can be repeated.
QByteArray randomBytes(qsizetype size)
{
    std::mt19937 engine(2011);
    // The buffer may start uninitialized because the loop below writes each byte before the array
    // is returned.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(engine() & 0xFF);
    return bytes;
}

// A settings file one byte larger than a start reads, filled between its start and end with the
// filler, blanks making up the rest.
QByteArray oneByteTooLarge(const QByteArray& start, const QByteArray& filler, const QByteArray& end)
{
    // What is left for the filler once start and end are placed. The extra 1 puts the result just
    // over the limit, so the test would notice a limit that is off by one.
    const qsizetype room = LargestSettingsFile + 1 - start.size() - end.size();
    // Whole fillers first, then blanks for the remainder. With a 29-byte start, a 9-byte end and
    // the filler <a/>, room is 1048539: 262134 elements take 1048536 bytes and 3 blanks complete
    // the file of 1048577 bytes.
    return start + filler.repeated(room / filler.size()) + QByteArray(room % filler.size(), ' ') +
           end;
}

// The file is closed, and so flushed, when this returns, which lets the caller hash it at once. A
// failing check here leaves only this helper: the test is marked as failed but its remaining steps
// still run.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Starts the window on ./db, lists every status, reads every listed cell and status, copies the
// current request, shows the window and closes it: all a user does without writing. Gives the
// number of requests listed.
int browseAndClose(MainWindowFixture& fixture)
{
    fixture.start();
    // Set before the rows are counted, so that a request is not missing from the count because of
    // its status.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    const QAbstractItemModel* model = child<QTableView>(*fixture.window, u"grid"_s)->model();
    // Taken before the window closes, and returned at the end as the result of the whole pass.
    const int listed = model->rowCount();
    // The values are dropped on purpose: asking for them runs the conversion of each stored value
    // to text and to a status, which is where a strange value would do harm.
    for (int row = 0; row < listed; ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {int(Qt::DisplayRole), RequestListModel::StatusRole})
                model->index(row, column).data(role);
    // Triggered with an empty list too, as in the tests that expect 0 requests, so the copy
    // command also has to cope with having no current request.
    child<QAction>(*fixture.window, u"copyReplyLineAction"_s)->trigger();
    fixture.window->show();
    // -1 is no possible row count, so a window that never appears fails the callers' comparisons
    // with 0 or 1 instead of looking like an empty list.
    if (!QTest::qWaitForWindowExposed(fixture.window.get()))
        return -1;
    // The window writes its settings on closing, so this step is where a kept settings file would
    // be overwritten. The window object stays alive and callers still inspect its widgets.
    fixture.window->close();
    return listed;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// the slot with the same name and the ending _data. A test builds its own fixture in each run, so
// rows share no window.
class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedRequestFile_data();
    void damagedRequestFile();
    void truncatedRequestFile();
    void oddValuesAreShown_data();
    void oddValuesAreShown();
    void keyBeyond32BitsEditsItsOwnRequest();
    void statusThatIsNoWholeNumberCountsAsNone_data();
    void statusThatIsNoWholeNumberCountsAsNone();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
    void largeSettingValues();
    void hugeStoredSizesStayWithinReason();
    void settingsThatCannotBeSaved();
    void settingsFileThatIsNoFile_data();
    void settingsFileThatIsNoFile();
    void settingsOnAFullDisk();
};

// Gives the two ways in which a request file can hold no table at all: bytes without structure and
// no bytes. Both must lead to the same pair of messages.
void TestHostile::damagedRequestFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("random bytes") << randomBytes(8192) << QStringList{ReadFailed, SelectFailed};
    QTest::newRow("empty file") << QByteArray() << QStringList{ReadFailed, SelectFailed};
}

// Expects an empty list, the two messages and an unchanged file. The hash matters for the empty
// file too: a program that quietly created its table there would change it.
void TestHostile::damagedRequestFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);
    MainWindowFixture fixture;
    writeFile(u"db"_s, content);
    const QByteArray before = fileHash(u"db"_s);

    QCOMPARE(browseAndClose(fixture), 0);
    // Only the first two messages are compared, so further ones, such as from the copy command on
    // an empty list, do not fail the test.
    QCOMPARE(fixture.dialogs.shown.mid(0, 2), messages);
    QCOMPARE(fileHash(u"db"_s), before);
}

// Cut in the middle of its pages: what can be read is listed, the rest is reported.
void TestHostile::truncatedRequestFile()
{
    MainWindowFixture fixture;
    createRequestTable();
    QList<Request> requests;
    // Each name takes 400 bytes in UTF-8, about 120 000 bytes for the 300 requests, so the table
    // spreads over many pages and a cut can leave some of them readable.
    for (int number = 0; number < 300; ++number)
        requests.append(Request().with(&Request::name, QString(200, u'я')));
    insertRequests(requests);
    QFile file(u"db"_s);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The added 100 bytes move the cut off a page boundary. With 30 pages of 4096 bytes the file
    // shrinks from 122880 to 61540 bytes: 15 whole pages and 100 bytes of the next.
    QVERIFY(file.resize(file.size() / 2 + 100));
    file.close();
    // Hashed after the cut, since the shortened file is the one that must stay as it is.
    const QByteArray before = fileHash(u"db"_s);

    const int listed = browseAndClose(fixture);
    // Any count from 0 to 299 is accepted, because how many rows survive depends on the page
    // layout. The lower bound catches the -1 of a window that was not shown.
    QVERIFY(listed >= 0 && listed < 300);
    // The messages are fixed only for the case that nothing could be listed; with a partial list
    // the test leaves them open.
    if (listed == 0)
        QCOMPARE(fixture.dialogs.shown.mid(0, 2), (QStringList{ReadFailed, SelectFailed}));
    QCOMPARE(fileHash(u"db"_s), before);
}

// Each row brings its own table definition, an insert statement and the ten values bound to it, so
// that types and contents can be varied independently.
void TestHostile::oddValuesAreShown_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QVariantList>("values");

    const QString requestTable = u"create table T1 (Number INTEGER PRIMARY KEY, Art VARCHAR(10), "
                                 u"ArtInd VARCHAR(10), Name VARCHAR(10), NameInd VARCHAR(10), "
                                 u"Who VARCHAR, WhoInd VARCHAR, Gde VARCHAR, GdeInd VARCHAR, "
                                 u"Valuta VARCHAR, PriceZ FLOAT, PriceP FLOAT, Srok VARCHAR, "
                                 u"DateP DATE, DateZ DATE, Flag1 INTEGER)"_s;
    // The ten marks stand for Number, Art, ArtInd, Name, NameInd, PriceP, Srok, DateP, DateZ and
    // Flag1, in this order. Who, Gde, Valuta and PriceZ are not named and so stay null, which
    // makes each row a test of null columns as well.
    const QString insert = u"insert into T1 (Number,Art,ArtInd,Name,NameInd,WhoInd,GdeInd,PriceP,"
                           u"Srok,DateP,DateZ,Flag1) values (?,?,?,?,?,'','',?,?,?,?,?)"_s;
    // 10 485 760 characters, bound to five columns of one request. Four of these are declared
    // VARCHAR(10), so the row also shows that a declared length is no limit to rely on.
    const QString longText = QString(10 * 1024 * 1024, u'ж');
    QTest::newRow("10 MB text") << requestTable << insert
                                << QVariantList{
                                       1, longText, longText,        longText,        longText,
                                       1, longText, u"2011-03-05"_s, u"2011-03-05"_s, 0};
    // A part number that is no UTF-8 and holds a NUL byte, the other texts likewise.
    const QByteArray brokenArt("\xff\xfe W\0"
                               "712",
                               8);
    // The part number is written as two literals because \0 followed directly by 712 would be read
    // as the octal escape \071 and a 2. The explicit sizes are needed as well: without them the
    // array would end at the first NUL byte.
    QTest::newRow("invalid UTF-8 and NUL bytes") << requestTable << insert
                                                 << QVariantList{1,
                                                                 brokenArt,
                                                                 QByteArray("\xc3", 1),
                                                                 QByteArray("a\0b", 3),
                                                                 u""_s,
                                                                 2.5,
                                                                 QByteArray("\x80\x80"),
                                                                 u"2011-03-05"_s,
                                                                 u"2011-03-05"_s,
                                                                 0};
    // 4294967301 is 2^32 + 5 and 8589934592 is 2^33, so cut to 32 bits they would turn into the
    // ordinary key 5 and status 0.
    QTest::newRow("keys and status beyond 32 bits")
        << requestTable << insert
        << QVariantList{4294967301LL, u"A"_s,          u"a"_s,          u"N"_s,      u"n"_s, 1,
                        u""_s,        u"2011-03-05"_s, u"2011-03-05"_s, 8589934592LL};
    // The first has the form of a date but month 13 and day 45, the second does not even have the
    // form.
    QTest::newRow("dates that are no dates")
        << requestTable << insert
        << QVariantList{1, u"A"_s, u"a"_s, u"N"_s, u"n"_s, 1, u""_s, u"2011-13-45"_s, u"abc"_s, 0};
    // Here the key is text and not a primary key, the price has a decimal comma and DateZ gets the
    // plain number 40607, so neither the declared type nor the stored one fits what the column is
    // read as.
    QTest::newRow("unexpected declared types")
        << u"create table T1 (Number TEXT, Art BLOB, ArtInd, Name INTEGER, NameInd NUMERIC, "
           u"Who DATE, WhoInd, Gde FLOAT, GdeInd, Valuta REAL, PriceZ DATE, PriceP VARCHAR(2), "
           u"Srok INTEGER, DateP FLOAT, DateZ BOOLEAN, Flag1 TEXT)"_s
        << insert << QVariantList{u"x"_s,     u"A"_s,         u"a"_s,          u"N"_s, u"n"_s,
                                  u"12,50"_s, u"5-10 дней"_s, u"2011-03-05"_s, 40607,  u"0"_s};
}

// The one request must be listed and read through without any message: odd contents are to be
// shown, not reported, and not put right in the file.
void TestHostile::oddValuesAreShown()
{
    QFETCH(QString, table);
    QFETCH(QString, insert);
    QFETCH(QVariantList, values);
    MainWindowFixture fixture;
    execSql(table);
    execSql(insert, values);
    const QByteArray before = fileHash(u"db"_s);

    QCOMPARE(browseAndClose(fixture), 1);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QCOMPARE(fileHash(u"db"_s), before);
}

// A key wider than 32 bits names its own request, never the one its low bits would name.
void TestHostile::keyBeyond32BitsEditsItsOwnRequest()
{
    MainWindowFixture fixture;
    createRequestTable();
    // This request gets key 1, as the queries at the end rely on.
    insertRequests({Request().with(&Request::name, u"low"_s)});
    // 4294967297 is 2^32 + 1, which cut to 32 bits is 1, the key of the request inserted just
    // before.
    execSql(u"insert into T1 (Number,Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,"
            u"PriceP,Srok,DateP,DateZ,Flag1) values (4294967297,'','','high','','','','','','',"
            u"0,0,'','2011-03-05','2011-03-05',0)"_s);
    fixture.start();
    // Positions count from 1, so the row count names the last row, where the request with the wide
    // key is expected.
    fixture.moveCursorTo(fixture.model().rowCount());
    // Queued before the command is triggered, because the editor is modal and the trigger returns
    // only after it has closed.
    fixture.dialogs.modalScripts.append([](QDialog& window) {
        RequestEditor& editor = static_cast<RequestEditor&>(window);
        child<QLineEdit>(editor, u"nameEdit"_s)->setText(u"edited"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    // Both requests are checked: an update under the shortened key would change the low one and
    // leave the high one as it was.
    QCOMPARE(scalar(u"select Name from T1 where Number = 1"_s).toString(), u"low"_s);
    QCOMPARE(scalar(u"select Name from T1 where Number = 4294967297"_s).toString(), u"edited"_s);
}

// Pairs a declared column type with a stored value, since the same value may come back as text or
// as a number depending on the type. Only a value that is a whole number, as text or as a
// fraction-free float, counts as a status.
void TestHostile::statusThatIsNoWholeNumberCountsAsNone_data()
{
    QTest::addColumn<QString>("declaredType");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("coloured"); // in the colour of status 2

    QTest::newRow("VARCHAR holding a letter") << u"VARCHAR"_s << QVariant(u"x"_s) << false;
    QTest::newRow("VARCHAR holding nothing") << u"VARCHAR"_s << QVariant(u""_s) << false;
    QTest::newRow("INT holding a letter") << u"INT"_s << QVariant(u"x"_s) << false;
    QTest::newRow("INT holding nothing") << u"INT"_s << QVariant(u""_s) << false;
    // 2.5 is chosen because rounding down or cutting it would give 2, the very status whose colour
    // the test looks for.
    QTest::newRow("INT holding a fraction") << u"INT"_s << QVariant(2.5) << false;
    QTest::newRow("FLOAT holding a fraction") << u"FLOAT"_s << QVariant(2.5) << false;
    // Blanks around the digit do not matter: " 2 " still counts as status 2.
    QTest::newRow("VARCHAR holding a blank-padded digit")
        << u"VARCHAR"_s << QVariant(u" 2 "_s) << true;
    QTest::newRow("FLOAT holding a whole number") << u"FLOAT"_s << QVariant(2.0) << true;
}

// The grid paints such a row in its own colours and goes on, the editor opens on it with no
// status chosen, and the file is not changed.
void TestHostile::statusThatIsNoWholeNumberCountsAsNone()
{
    QFETCH(QString, declaredType);
    QFETCH(QVariant, stored);
    QFETCH(bool, coloured);
    MainWindowFixture fixture;
    // Written out here because only the type of the last column, Flag1, changes from row to row.
    execSql(u"create table T1 (Number INTEGER PRIMARY KEY, Art VARCHAR(100), "
            u"ArtInd VARCHAR(100), Name VARCHAR(255), NameInd VARCHAR(255), Who VARCHAR(100), "
            u"WhoInd VARCHAR(100), Gde VARCHAR(100), GdeInd VARCHAR(100), Valuta VARCHAR(10), "
            u"PriceZ FLOAT, PriceP FLOAT, Srok VARCHAR(8192), DateP DATE, DateZ DATE, Flag1 "_s +
            declaredType + u')');
    insertRequests(
        {Request().with(&Request::partNumber, u"W712"_s).with(&Request::status, stored)});
    const QByteArray before = fileHash(u"db"_s);
    fixture.start();
    // Without this a status filter could hide the request, and there would be no row to paint or
    // edit.
    child<RadioGroup>(*fixture.window, u"statusFilter"_s)->setItemIndex(0);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);
    QVERIFY(fixture.window->highlighting().on);
    QTableView* grid = child<QTableView>(*fixture.window, u"grid"_s);
    QCOMPARE(grid->model()->rowCount(), 1);

    // Grabbing the viewport paints the row at once, so the painting code has met the stored value
    // before the checks go on.
    QVERIFY(!grid->viewport()->grab().isNull());
    QStyleOptionViewItem option;
    // The option starts with the grid's own palette. If styleCell leaves the text colour alone,
    // the comparison below therefore finds the grid's colour.
    option.palette = grid->palette();
    fixture.window->highlighting().styleCell(option, grid->model()->index(0, 0));
    const QColor expected =
        coloured ? toQColor(fixture.window->highlighting().status[2], grid->palette())
                 : grid->palette().color(QPalette::Text);
    QCOMPARE(option.palette.color(QPalette::Text), expected);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), u"W712"_s);
    QVERIFY(fixture.dialogs.shown.isEmpty());

    // Neither 2 nor -1, the two results expected below, so the test fails if the editor never
    // opens and the script does not run.
    int statusShown = -2;
    fixture.dialogs.modalScripts.append([&](QDialog& window) {
        statusShown = child<RadioGroup>(window, u"statusChoice"_s)->itemIndex();
        // Leaves the editor without saving, which the comparison of the file hash at the end
        // depends on.
        window.reject();
    });
    child<QAction>(*fixture.window, u"editRequestAction"_s)->trigger();
    // -1 is the index of a radio group with nothing chosen.
    QCOMPARE(statusShown, coloured ? 2 : -1);
    QCOMPARE(fileHash(u"db"_s), before);
}

// Pairs each content with the start of its message, which shows that the right check refused it.
// The contents must therefore trip one limit only.
void TestHostile::damagedSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    QByteArray deep = "<?xml version=\"1.0\"?><CONFIG>";
    // 100 000 opening and closing tags take 700 000 bytes, which stays below the size limit, so
    // the depth is what gets refused and not the size.
    deep += QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    deep += "</CONFIG>";
    QTest::newRow("nested 100 000 deep") << deep << u"XML file sessions_fm is nested too deeply"_s;

    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE CONFIG [<!ENTITY e0 \"ha\">";
    // Each entity consists of ten references to the one before. From the 2 characters of e0, the
    // entity e9 would grow to 2 000 000 000 characters, out of a file of well under a kilobyte or
    // two.
    for (int level = 1; level < 10; ++level)
        laughs += "<!ENTITY e" + QByteArray::number(level) + " \"" +
                  ("&e" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    laughs += "]><CONFIG><TApplication><FmMain c0=\"&e9;\"/></TApplication></CONFIG>";
    QTest::newRow("billion laughs") << laughs << u"XML file sessions_fm is not well-formed"_s;

    // The XML itself is in order, so the size alone is the reason for the refusal.
    QTest::newRow("a byte over a megabyte of blanks")
        << oneByteTooLarge("<?xml version=\"1.0\"?><CONFIG><TApplication><FmMain/>", " ",
                           "</TApplication></CONFIG>")
        << u"XML file sessions_fm is too large"_s;
    QTest::newRow("a byte over a megabyte of unknown elements")
        << oneByteTooLarge("<?xml version=\"1.0\"?><CONFIG>", "<a/>", "</CONFIG>")
        << u"XML file sessions_fm is too large"_s;
}

// The error is shown, the defaults apply and the file stays as it is.
void TestHostile::damagedSettingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    MainWindowFixture fixture;
    createRequestTable();
    writeFile(u"sessions_fm"_s, content);
    const QByteArray before = fileHash(u"sessions_fm"_s);

    QCOMPARE(browseAndClose(fixture), 0);
    // Exactly one message for the start and the close together: closing must neither complain
    // again nor overwrite the file with the defaults.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY2(fixture.dialogs.shown[0].startsWith(u"error: "_s + error),
             qPrintable(fixture.dialogs.shown[0]));
    // The ten columns of the default layout, as a sign that the window is usable without its
    // settings.
    QCOMPARE(child<QTableView>(*fixture.window, u"grid"_s)->model()->columnCount(), 10);
    QCOMPARE(fileHash(u"sessions_fm"_s), before);
}

// A colour text is cut to 255 characters and is then no colour; a switch text of 300 KB is
// no Boolean. Both are reported with texts of a sensible length.
void TestHostile::largeSettingValues()
{
    MainWindowFixture fixture;
    createRequestTable();
    // Three of them fill most of the largest settings file a start reads.
    const QByteArray large(300 * 1024, 'x');
    // 3 times 307 200 bytes make 921 600, below the limit of 1 048 576, so the file is read and
    // each value has to be dealt with by itself.
    writeFile(u"sessions_fm"_s,
              "<?xml version=\"1.0\"?><CONFIG><TApplication><FmMain cbxPodsvetChecked=\"" + large +
                  "\" c0=\"" + large + "\"><GridLists_Columns Item0_TitleCaption=\"" + large +
                  "\"/></FmMain></TApplication></CONFIG>");
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    child<QCheckBox>(*fixture.window, u"highlightCheck"_s)->setChecked(true);

    // One message for the switch and one for the colours. The overlong caption gives none; it is
    // only kept short, as checked at the end.
    QCOMPARE(fixture.dialogs.shown.size(), 2);
    QVERIFY(fixture.dialogs.shown[0].startsWith(u"error: "_s));
    // Shorter than 200 characters, so the value of 307 200 cannot have been quoted in full.
    QVERIFY(fixture.dialogs.shown[0].size() < 200);
    QCOMPARE(fixture.dialogs.shown[1], u"Ошибка чтения цветов!"_s);
    QVERIFY(child<QTableView>(*fixture.window, u"grid"_s)
                ->model()
                ->headerData(0, Qt::Horizontal)
                .toString()
                .size() <= 1000);
}

// The whole window, with its menu bar, stays on the screen.
void TestHostile::hugeStoredSizesStayWithinReason()
{
    MainWindowFixture fixture;
    createRequestTable();
    // 2147483647 is the largest 32-bit int. The sizes can thus be read as numbers without error,
    // but adding even one pixel to the largest would overflow.
    writeFile(u"sessions_fm"_s,
              "<?xml version=\"1.0\"?><CONFIG><TApplication><FmMain FmMain_Width=\"2000000000\" "
              "FmMain_Height=\"2147483647\"><GridLists_Columns Item0_Width=\"2147483647\"/>"
              "</FmMain></TApplication></CONFIG>");
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    // The frame includes the title bar and borders, which are only known once the window is on the
    // screen, hence the wait before this check.
    QVERIFY(
        fixture.window->screen()->availableGeometry().contains(fixture.window->frameGeometry()));
    QVERIFY(child<QTableView>(*fixture.window, u"grid"_s)->columnWidth(0) <= 4096);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

// A directory under the settings file's name makes saving impossible. The user must be told, yet
// the window still has to close.
void TestHostile::settingsThatCannotBeSaved()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    // Made only after the start, so that the start finds no settings and the single message comes
    // from the close.
    QVERIFY(QDir().mkdir(u"sessions_fm"_s));

    fixture.window->close();
    QVERIFY(!fixture.window->isVisible());
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(fixture.dialogs.shown[0].startsWith(u"Настройки не сохранены в файл sessions_fm.\r"_s));
}

// A FIFO without a writer blocks whoever opens it for reading, and /dev/zero delivers bytes
// without end. The name therefore has to be checked for a regular file before it is opened and
// read.
void TestHostile::settingsFileThatIsNoFile_data()
{
    QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
    QTest::newRow("FIFO") << true;
    QTest::newRow("link to /dev/zero") << false;
}

// Neither blocks the start or the close, nor is read without end; both stay as they are.
void TestHostile::settingsFileThatIsNoFile()
{
    QFETCH(bool, fifo);
    MainWindowFixture fixture;
    createRequestTable();
    QVERIFY(fifo ? ::mkfifo("sessions_fm", 0600) == 0
                 : QFile::link(u"/dev/zero"_s, u"sessions_fm"_s));

    QCOMPARE(browseAndClose(fixture), 0);
    // The whole list is compared, so the close must not add a message about settings it did not
    // save.
    QCOMPARE(fixture.dialogs.shown,
             QStringList{u"error: XML file sessions_fm is not a regular file"_s});
    QVERIFY(!fixture.window->isVisible());
    const QFileInfo kept(u"sessions_fm"_s);
    // Had the close saved by replacing the entry, the name would now belong to a regular file and
    // not to a link, and either half of this check would fail.
    QVERIFY(fifo ? !kept.isFile() : kept.isSymLink());
}

// Every write fails as on a full disk: the old file stays, the user is told, the window closes.
void TestHostile::settingsOnAFullDisk()
{
    // QSaveFile writes to a temporary file and renames it on commit. Failing at writeData lets the
    // program's real saving code run up to the first bytes, without needing a full disk.
    class FullDiskFile : public QSaveFile
    {
    public:
        using QSaveFile::QSaveFile;

    protected:
        qint64 writeData(const char*, qint64) override
        {
            // The system's own text is used here and again in the expected message, so the test
            // does not depend on the language of the system.
            setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
            return -1;
        }
    };
    MainWindowFixture fixture;
    createRequestTable();
    // Well-formed and without settings for the window, so the start has nothing to report and the
    // hash can prove that this content survived.
    writeFile(u"sessions_fm"_s, "<?xml version=\"1.0\"?>\n<CONFIG><Kept/></CONFIG>\n");
    const QByteArray before = fileHash(u"sessions_fm"_s);
    fixture.start();
    // Set before the close, when the settings are saved; from then on the window gets the failing
    // file in place of a real one.
    fixture.window->sessionSettings->setSaveFileOpener(
        [](const QString& name) { return std::make_unique<FullDiskFile>(name); });
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    fixture.window->close();
    QVERIFY(!fixture.window->isVisible());
    QCOMPARE(fixture.dialogs.shown,
             QStringList{u"Настройки не сохранены в файл sessions_fm.\rCannot write XML file "
                         u"sessions_fm: "_s +
                         QString::fromLocal8Bit(std::strerror(ENOSPC))});
    QCOMPARE(fileHash(u"sessions_fm"_s), before);
    // The pattern would also match a temporary file that QSaveFile had left beside the original,
    // so this shows that the failed save cleaned up after itself.
    QCOMPARE(QDir().entryList({u"sessions_fm*"_s}, QDir::Files), QStringList{u"sessions_fm"_s});
}

// Provides main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
