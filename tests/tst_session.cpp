// The settings kept from one run to the next in sessions_fm: what a close writes, what the next
// start restores, and what a damaged file does.
#include "ClickableLabel.h"
#include "Highlighting.h"
#include "MainWindowFixture.h"
#include "RequestModel.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QDomElement settingsElement(const QString& path)
{
    QFile file(u"sessions_fm"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    document.setContent(&file);
    QDomElement element = document.documentElement();
    for (const QString& name : path.split(u'/'))
        element = element.firstChildElement(name);
    return element;
}

// A settings file as a user might have left it: the main window's attributes and what the
// main window's element holds.
void writeSettings(const QString& attributes, const QString& content = QString(),
                   const QString& root = u"CONFIG"_s)
{
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((u"<?xml version=\"1.0\"?>\n<"_s + root + u"><TApplication><FmMain "_s + attributes +
                u">"_s + content + u"</FmMain></TApplication></"_s + root + u">\n"_s)
                   .toUtf8());
}

void showAndClose(MainWindowFixture& fixture)
{
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    fixture.window->close();
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstCloseWritesTheSettings();
    void nextStartRestoresThem();
    void columnOrderAndWidthSurvive();
    void unchangedSettingsAreNotRewritten();
    void storedTickIsRead_data();
    void storedTickIsRead();
    void wrongRootIsReportedAndKept();
    void storedColumnCountRebuildsTheGrid();
    void damagedColumnCountLeavesTheColumns_data();
    void damagedColumnCountLeavesTheColumns();
};

void TestSession::cleanup()
{
    HighlightOn = false;
}

void TestSession::firstCloseWritesTheSettings()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    fixture.window->cbxPodsvet->setChecked(true);
    fixture.window->resize(1000, 600);
    fixture.window->close();

    const QDomElement main = settingsElement(u"TApplication/FmMain"_s);
    QCOMPARE(main.attribute(u"cbxPodsvetChecked"_s), u"-1"_s);
    const QStringList colours{u"clRed"_s,  u"clGreen"_s,   u"clGrayText"_s,
                              u"clLime"_s, u"clSkyBlue"_s, u"clSilver"_s};
    const QStringList names{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"cs"_s};
    for (int colour = 0; colour < names.size(); ++colour)
        QCOMPARE(main.attribute(names[colour]), colours[colour]);
    QCOMPARE(main.attribute(u"FmMain_Width"_s), u"1000"_s);
    QCOMPARE(main.attribute(u"FmMain_Height"_s), u"600"_s);
    QCOMPARE(main.attribute(u"FmMain_Position"_s), u"poScreenCenter"_s);
    QCOMPARE(main.attribute(u"GridLists_Columns.Count"_s), u"10"_s);
    const QDomElement columns = main.firstChildElement(u"GridLists_Columns"_s);
    QCOMPARE(columns.attribute(u"Item0_FieldName"_s), u"Art"_s);
    QCOMPARE(columns.attribute(u"Item0_TitleCaption"_s), u"Партномер"_s);
    QCOMPARE(columns.attribute(u"Item1_Width"_s), u"255"_s);
    QCOMPARE(columns.attribute(u"Item9_FieldName"_s), u"Flag1"_s);
    QCOMPARE(columns.attribute(u"Item9_Visible"_s), u"0"_s);
    QVERIFY(!columns.hasAttribute(u"Item9_TitleCaption"_s));
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith("<?xml version=\"1.0\"?>"));
}

void TestSession::nextStartRestoresThem()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request()});
    writeSettings(u"cbxPodsvetChecked=\"-1\" FmMain_Width=\"1000\" FmMain_Height=\"600\""_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    QCOMPARE(fixture.window->size(), QSize(1000, 600));
    QVERIFY(fixture.window->cbxPodsvet->isChecked());
    QVERIFY(HighlightOn);
    QVERIFY(fixture.window->l0->isVisible());
    QVERIFY(fixture.window->ls->isVisible());
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestSession::columnOrderAndWidthSurvive()
{
    {
        MainWindowFixture fixture;
        createRequestTable();
        fixture.start();
        fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        QHeaderView* header = fixture.window->GridLists->horizontalHeader();
        header->moveSection(header->visualIndex(6), 0);
        fixture.window->GridLists->setColumnWidth(6, 240);
        fixture.window->close();
        QCOMPARE(settingsElement(u"TApplication/FmMain/GridLists_Columns"_s)
                     .attribute(u"Item0_FieldName"_s),
                 u"Gde"_s);
        QDir().rename(u"sessions_fm"_s, u"../kept_sessions_fm"_s);
    }
    MainWindowFixture fixture;
    createRequestTable();
    QFile::rename(u"../kept_sessions_fm"_s, u"sessions_fm"_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    const QTableView* grid = fixture.window->GridLists;
    const int first = grid->horizontalHeader()->logicalIndex(0);
    QCOMPARE(fixture.window->ds1->columns().at(first).fieldName, u"Gde"_s);
    QCOMPARE(grid->model()->headerData(first, Qt::Horizontal).toString(), u"Где нашел"_s);
    QCOMPARE(grid->columnWidth(first), 240);
}

void TestSession::unchangedSettingsAreNotRewritten()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    showAndClose(fixture);
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    const QByteArray before = [] {
        QFile written(u"sessions_fm"_s);
        written.open(QIODevice::ReadOnly);
        return written.readAll();
    }();

    fixture.start();
    showAndClose(fixture);
    QCOMPARE(QFileInfo(u"sessions_fm"_s).lastModified(), old);
    QFile after(u"sessions_fm"_s);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestSession::storedTickIsRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("error");
    QTest::newRow("typed by hand") << u"True"_s << true << false;
    QTest::newRow("one") << u"1"_s << true << false;
    QTest::newRow("minus one") << u"-1"_s << true << false;
    QTest::newRow("zero") << u"0"_s << false << false;
    QTest::newRow("false") << u"false"_s << false << false;
    QTest::newRow("FALSE") << u"FALSE"_s << false << false;
    QTest::newRow("no Boolean") << u"yes"_s << false << true;
}

void TestSession::storedTickIsRead()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    QFETCH(bool, error);
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"cbxPodsvetChecked=\""_s + stored + u"\""_s);
    fixture.start();
    showAndClose(fixture);

    QCOMPARE(fixture.window->cbxPodsvet->isChecked(), ticked);
    QCOMPARE(fixture.dialogs.shown.size(), error ? 1 : 0);
    if (error)
        QVERIFY(fixture.dialogs.shown[0].startsWith(u"error: "_s));
    QCOMPARE(settingsElement(u"TApplication/FmMain"_s).attribute(u"cbxPodsvetChecked"_s),
             ticked ? u"-1"_s : u"0"_s);
}

void TestSession::wrongRootIsReportedAndKept()
{
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"cbxPodsvetChecked=\"-1\" FmMain_Width=\"1000\""_s, QString(), u"SETTINGS"_s);
    QFile file(u"sessions_fm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    fixture.start();
    showAndClose(fixture);

    QCOMPARE(fixture.dialogs.shown, QStringList{u"error: XML file has wrong root element name"_s});
    QVERIFY(!fixture.window->cbxPodsvet->isChecked());
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), before);
}

void TestSession::storedColumnCountRebuildsTheGrid()
{
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::art, u"W712"_s).with(&Request::name, u"Фильтр"_s)});
    writeSettings(u"GridLists_Columns.Count=\"3\""_s,
                  u"<GridLists_Columns Item0_FieldName=\"Name\" Item0_Width=\"300\" "_s
                  u"Item1_FieldName=\"Art\" Item1_TitleCaption=\"Код\" "_s
                  u"Item2_FieldName=\"Flag1\" Item2_Visible=\"0\"/>"_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    const QTableView* grid = fixture.window->GridLists;
    QCOMPARE(grid->model()->columnCount(), 3);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), u"Фильтр"_s);
    QCOMPARE(grid->columnWidth(0), 300);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Код"_s);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), u"W712"_s);
    QVERIFY(grid->isColumnHidden(2));
}

void TestSession::damagedColumnCountLeavesTheColumns_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("no integer") << u"abc"_s;
    QTest::newRow("zero") << u"0"_s;
    QTest::newRow("a billion") << u"1000000000"_s;
}

void TestSession::damagedColumnCountLeavesTheColumns()
{
    QFETCH(QString, count);
    MainWindowFixture fixture;
    createRequestTable();
    writeSettings(u"GridLists_Columns.Count=\""_s + count + u"\""_s);
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));

    QCOMPARE(fixture.window->GridLists->model()->columnCount(), 10);
    QCOMPARE(fixture.window->ds1->columns().at(0).fieldName, u"Art"_s);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
