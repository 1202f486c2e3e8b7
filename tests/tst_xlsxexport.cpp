// Файл → Экспорт списка… to an Excel workbook: typed cells (a part number stays text, a price is
// a number with two decimals, a date a date, no value no cell), the bold frozen titles on a sheet
// named after the list, and a file that appears only once it is whole. The workbook is read back
// from its zip with unzip and Qt's XML reader.
#include "app/commands/ListExport.h"
#include "common/RadioGroup.h"
#include "tests/support/Controls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <clocale>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Excel keeps no more characters than this in a cell.
constexpr int CellTextLimit = 32767;

// One cell of a sheet as its XML holds it: its type attribute ("inlineStr", "s", "n" or none
// for a number), its style's index and its text or number.
struct Cell {
    QString type;
    int style = 0;
    QString text;
};

// A style of the workbook as far as the cells show it.
struct Style {
    QString numberFormat;
    bool bold = false;
};

// A part of the workbook's zip, or nothing when unzip cannot read it.
QByteArray zipEntry(const QString& path, const QString& entry)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, path, entry});
    if (!unzip.waitForFinished(-1) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// The cells of a sheet by their reference ("A1"); a cell the sheet leaves out is not there.
QHash<QString, Cell> readCells(const QByteArray& sheet)
{
    QHash<QString, Cell> cells;
    QXmlStreamReader xml(sheet);
    QString reference;
    Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            reference = xml.attributes().value(u"r"_s).toString();
            cell = {xml.attributes().value(u"t"_s).toString(),
                    xml.attributes().value(u"s"_s).toInt(),
                    {}};
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
            cell.text += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"c") {
            cells.insert(reference, cell);
        }
    }
    return cells;
}

// The cell styles of xl/styles.xml in order, the index a cell's "s" names; the number formats
// built into Excel that the workbook uses named by their codes.
QList<Style> readStyles(const QByteArray& styles)
{
    QHash<int, QString> formats{{0, u"General"_s}, {2, u"0.00"_s}, {14, u"mm-dd-yy"_s}};
    QList<bool> boldFonts;
    QList<Style> cellStyles;
    QString section;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"fonts" || xml.name() == u"cellXfs" || xml.name() == u"cellStyleXfs")
            section = xml.name().toString();
        else if (xml.name() == u"numFmt")
            formats.insert(attributes.value(u"numFmtId"_s).toInt(),
                           attributes.value(u"formatCode"_s).toString());
        else if (xml.name() == u"font")
            boldFonts.append(false);
        else if (xml.name() == u"b" && section == u"fonts")
            boldFonts.last() = true;
        else if (xml.name() == u"xf" && section == u"cellXfs")
            cellStyles.append({formats.value(attributes.value(u"numFmtId"_s).toInt()),
                               boldFonts.value(attributes.value(u"fontId"_s).toInt())});
    }
    return cellStyles;
}

// The attributes of the first element of that name, empty when there is none.
QXmlStreamAttributes firstElement(const QByteArray& document, QStringView name)
{
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            return xml.attributes();
    }
    return {};
}

QString textOf(int length, QStringView piece)
{
    return piece.toString().repeated(length / piece.size() + 1).left(length);
}

// A text longer than a cell holds, with a character of two UTF-16 units where the cut falls.
QString overlongText()
{
    return QString(CellTextLimit - 1, u'ж') + u"😀"_s + QString(5000, u'ж');
}

// The part numbers that must stay texts, a text of 5 000 characters, one longer than a cell
// holds, a NUL, a price without a value and a date without one.
QList<Request> typedRequests()
{
    const Request plain = Request()
                              .with(&Request::name, u"Фильтр масляный"_s)
                              .with(&Request::salePrice, 1234.5)
                              .with(&Request::purchasePrice, 1000)
                              .with(&Request::currency, u"EUR"_s)
                              .with(&Request::customer, u"ООО «Ромашка»"_s)
                              .with(&Request::status, 2);
    return {plain.with(&Request::partNumber, u"0 986 016 150"_s),
            plain.with(&Request::partNumber, u"00012"_s)
                .with(&Request::name, textOf(5000, u"срок поставки 3 дня; "))
                .with(&Request::salePrice, QVariant()),
            plain.with(&Request::partNumber, u"1E10"_s).with(&Request::name, overlongText()),
            plain.with(&Request::partNumber, u"=1+2"_s)
                .with(&Request::name, u"до"_s + QChar(u'\0') + u"после"_s)
                .with(&Request::priceDate, QVariant()),
            plain.with(&Request::partNumber, u" пробелы "_s)};
}

// The reference of a cell: the column's letter, counted from 0 as the grid counts its columns,
// and the sheet's row, counted from 1 with the titles first.
QString cellReference(int column, int sheetRow)
{
    return QChar(u'A' + column) + QString::number(sheetRow);
}

} // namespace

class TestXlsxExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writesTypedCells_data();
    void writesTypedCells();
    void titlesAreABoldFrozenRowOfTheGridsWidths();
    void writesNumbersWithAPointUnderADecimalComma();
    void leavesNothingHalfWritten_data();
    void leavesNothingHalfWritten();

private:
    // The window after its list was exported to the workbook, and the workbook's parts read back.
    std::unique_ptr<MainWindowFixture> m_fixture;
    QString m_path;
    QByteArray m_sheet;
    QHash<QString, Cell> m_cells;
    QList<Style> m_styles;
};

// One export of a list with every kind of value, with the status shown, read by every test.
void TestXlsxExport::initTestCase()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    createRequestTable();
    insertRequests(typedRequests());
    // A stored text that is not UTF-8.
    execSql(u"update T1 set Who = cast(x'd0bed0ff41' as text) where Art = ' пробелы '"_s);
    m_fixture->start();
    child<RadioGroup>(*m_fixture->window, u"statusFilter"_s)->setItemIndex(0);
    child<QTableView>(*m_fixture->window, u"grid"_s)->setColumnHidden(9, false);
    m_path = m_fixture->directory.path() + u"/Запросы.xlsx"_s;
    m_fixture->dialogs.fileNameAnswers = {m_path};

    child<QAction>(*m_fixture->window, u"exportAction"_s)->trigger();
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    m_sheet = zipEntry(m_path, u"xl/worksheets/sheet1.xml"_s);
    QVERIFY2(!m_sheet.isEmpty(), "no sheet in the workbook");
    m_cells = readCells(m_sheet);
    m_styles = readStyles(zipEntry(m_path, u"xl/styles.xml"_s));
}

void TestXlsxExport::writesTypedCells_data()
{
    QTest::addColumn<QString>("partNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numberFormat");
    QTest::addColumn<bool>("asTheGridShows");
    const QString text = u"inlineStr"_s;
    const QString number;
    const QString general = u"General"_s;
    const QString priceDate = QString::number(
        QDate(1899, 12, 30).daysTo(QDate::fromString(Request().priceDate.toString(), Qt::ISODate)));
    QTest::newRow("part number with spaces")
        << u"0 986 016 150"_s << 0 << text << u"0 986 016 150"_s << general << false;
    QTest::newRow("part number with leading zeros")
        << u"00012"_s << 0 << text << u"00012"_s << general << false;
    QTest::newRow("part number that reads as a number")
        << u"1E10"_s << 0 << text << u"1E10"_s << general << false;
    QTest::newRow("text that reads as a formula, unguarded")
        << u"=1+2"_s << 0 << text << u"=1+2"_s << general << false;
    QTest::newRow("spaces kept") << u" пробелы "_s << 0 << text << u" пробелы "_s << general
                                 << false;
    QTest::newRow("Cyrillic name")
        << u"0 986 016 150"_s << 1 << text << u"Фильтр масляный"_s << general << false;
    QTest::newRow("5 000 characters")
        << u"00012"_s << 1 << text << typedRequests()[1].name << general << false;
    QTest::newRow("over a cell's limit: cut before the pair at the limit")
        << u"1E10"_s << 1 << text << overlongText().left(CellTextLimit - 1) << general << false;
    QTest::newRow("a NUL as the grid shows it")
        << u"=1+2"_s << 1 << text << u"до\uFFFDпосле"_s << general << true;
    QTest::newRow("price: a number with two decimals")
        << u"0 986 016 150"_s << 2 << number << u"1234.5"_s << u"0.00"_s << false;
    QTest::newRow("whole price: two decimals too")
        << u"0 986 016 150"_s << 3 << number << u"1000"_s << u"0.00"_s << false;
    QTest::newRow("no price: no cell")
        << u"00012"_s << 2 << u"none"_s << QString() << QString() << false;
    QTest::newRow("not UTF-8: as the grid shows it")
        << u" пробелы "_s << 5 << text << u"о\uFFFD\uFFFDA"_s << general << true;
    QTest::newRow("date: a day number with a date format")
        << u"0 986 016 150"_s << 7 << number << priceDate << u"dd.mm.yyyy"_s << false;
    QTest::newRow("no date: no cell")
        << u"=1+2"_s << 7 << u"none"_s << QString() << QString() << false;
    QTest::newRow("status by its name")
        << u"0 986 016 150"_s << 9 << text << u"Сообщил"_s << general << false;
}

// Texts are written as the grid shows them and never read as numbers or formulas; numbers and
// dates are numbers with their formats; no value is no cell.
void TestXlsxExport::writesTypedCells()
{
    QFETCH(QString, partNumber);
    QFETCH(int, column);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, numberFormat);
    QFETCH(bool, asTheGridShows);
    const QAbstractItemModel& model = m_fixture->model();
    const QModelIndexList rows =
        model.match(model.index(0, 0), Qt::DisplayRole, partNumber, 1, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    const QString reference = cellReference(column, rows[0].row() + 2);

    if (type == u"none"_s) {
        QVERIFY2(!m_cells.contains(reference), qPrintable(reference));
        return;
    }
    QVERIFY2(m_cells.contains(reference), qPrintable(reference));
    const Cell cell = m_cells[reference];
    QCOMPARE(cell.type, type);
    QCOMPARE(cell.text, text);
    QCOMPARE(m_styles.value(cell.style).numberFormat, numberFormat);
    if (asTheGridShows)
        QCOMPARE(cell.text, model.index(rows[0].row(), column).data().toString());
}

// The titles as the grid's, bold and frozen in view, on the sheet "Запросы"; each column about
// as wide as in the grid.
void TestXlsxExport::titlesAreABoldFrozenRowOfTheGridsWidths()
{
    const QTableView* grid = child<QTableView>(*m_fixture->window, u"grid"_s);
    const QHeaderView* header = grid->horizontalHeader();
    QCOMPARE(header->count(), 10);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        const Cell cell = m_cells.value(cellReference(column, 1));
        QCOMPARE(cell.text, title.isEmpty() ? u"Статус"_s : title);
        QVERIFY(m_styles.value(cell.style).bold);
    }
    QVERIFY(!m_styles.value(m_cells.value(cellReference(0, 2)).style).bold);

    const QXmlStreamAttributes pane = firstElement(m_sheet, u"pane");
    QCOMPARE(pane.value(u"ySplit"_s), u"1");
    QCOMPARE(pane.value(u"state"_s), u"frozen");
    QVERIFY(!pane.hasAttribute(u"xSplit"_s));
    const QXmlStreamAttributes sheet =
        firstElement(zipEntry(m_path, u"xl/workbook.xml"_s), u"sheet");
    QCOMPARE(sheet.value(u"name"_s), u"Запросы");

    int sized = 0;
    for (int column = 0; column < header->count(); ++column)
        sized += header->sectionSize(column) > 0;
    QVERIFY(sized >= 9);
    QXmlStreamReader xml(m_sheet);
    int widths = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"col")
            continue;
        const int column = xml.attributes().value(u"min"_s).toInt() - 1;
        const double width = xml.attributes().value(u"width"_s).toDouble();
        QVERIFY2(qAbs(width - header->sectionSize(column) / 7.0) < 1,
                 qPrintable(u"column %1: %2"_s.arg(column).arg(width)));
        ++widths;
    }
    QCOMPARE(widths, sized);
}

// QCoreApplication sets the C library's locale to the user's, and a Russian user's has a decimal
// comma: the workbook is the same as under the C locale, numbers and widths with a point.
void TestXlsxExport::writesNumbersWithAPointUnderADecimalComma()
{
    const QTemporaryDir locales;
    const QString russian = u"ru_RU.UTF-8"_s;
    if (QProcess::execute(u"localedef"_s, {u"-i"_s, u"ru_RU"_s, u"-f"_s, u"UTF-8"_s,
                                           locales.filePath(russian)}) != 0)
        QSKIP("no Russian locale to make: Debian's locales");
    const QByteArray before = std::setlocale(LC_NUMERIC, nullptr);
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    const auto restore = qScopeGuard([&before] {
        std::setlocale(LC_NUMERIC, before.constData());
        qunsetenv("LOCPATH");
    });
    QVERIFY(std::setlocale(LC_NUMERIC, russian.toLatin1().constData()));
    char half[8];
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    QCOMPARE(QByteArray(half), QByteArray("0,5"));
    const QString path = m_fixture->directory.path() + u"/запятая.xlsx"_s;
    m_fixture->dialogs.fileNameAnswers = {path};

    child<QAction>(*m_fixture->window, u"exportAction"_s)->trigger();
    QCOMPARE(zipEntry(path, u"xl/worksheets/sheet1.xml"_s), m_sheet);
}

void TestXlsxExport::leavesNothingHalfWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("cancelled at the second row") << u"Запросы.xlsx"_s << true << false;
    QTest::newRow("a read-only folder") << u"Запросы.xlsx"_s << false << true;
    QTest::newRow("a name that is a folder") << u"папка.xlsx"_s << false << false;
}

// A cancelled or failed export leaves no file of its own and whatever was at the path before; a
// failure is reported with its reason.
void TestXlsxExport::leavesNothingHalfWritten()
{
    QFETCH(QString, name);
    QFETCH(bool, cancelled);
    QFETCH(bool, readOnlyFolder);
    QDir folder(m_fixture->directory.path() + u"/out"_s);
    QVERIFY(folder.mkpath(u"."_s));
    const auto removeFolder = qScopeGuard([&folder] {
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.removeRecursively();
    });
    const QString path = folder.filePath(name);
    if (name.startsWith(u"папка"_s)) {
        QVERIFY(folder.mkdir(name));
    } else {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("before");
    }
    if (readOnlyFolder) {
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        if (QFileInfo(folder.path()).isWritable())
            QSKIP("the superuser writes in a read-only folder");
    }
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden);
    m_fixture->dialogs.shown.clear();

    const qsizetype openFiles = QDir(u"/proc/self/fd"_s).count();
    if (cancelled) {
        const auto stopAtSecondRow = [](int written) { return written < 1; };
        const ExportResult result =
            exportList(m_fixture->model().listed(), m_fixture->grid().exportedColumns(), path,
                       stopAtSecondRow);
        QCOMPARE(result.outcome, ExportOutcome::Cancelled);
    } else {
        m_fixture->dialogs.fileNameAnswers = {path};
        child<QAction>(*m_fixture->window, u"exportAction"_s)->trigger();
        QCOMPARE(m_fixture->dialogs.shown.size(), 2);
        const QString prefix =
            u"Список не сохранён в файл "_s + QDir::toNativeSeparators(path) + u".\r"_s;
        const QString message = m_fixture->dialogs.shown[1];
        QVERIFY2(message.startsWith(prefix), qPrintable(message));
        // A reason in the user's language.
        QVERIFY2(message.mid(prefix.size()).contains(QRegularExpression(u"[а-яА-Я]{4}"_s)),
                 qPrintable(message));
    }
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden), before);
    // Nor a temporary file of the rows held open, its space taken until the program ends.
    QCOMPARE(QDir(u"/proc/self/fd"_s).count(), openFiles);
    if (QFileInfo(path).isFile())
        QCOMPARE(fileContents(path), QByteArray("before"));
    else
        QVERIFY(QDir(path).isEmpty());
}

QTEST_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
