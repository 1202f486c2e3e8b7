#include "bench/Measurements.h"

#include "app/MainWindow.h"
#include "app/commands/EditorSave.h"
#include "app/commands/ListExport.h"
#include "app/commands/UndoHistory.h"
#include "app/list/ListCursor.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "bench/BenchDialogs.h"
#include "bench/server/OutsideDesk.h"
#include "common/RadioGroup.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "store/Schema.h"
#include "store/UndoWrite.h"
#include "store/file/ListStatement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// One state of the filter panel: the status item and the text of each edit.
struct Filters {
    int status = 1;
    QString partNumber;
    QString name;
};

// A change the user makes: from the filters before to each of the steps in turn.
struct FilterCase {
    QString measure;
    Filters before;
    QList<Filters> steps;
};

QList<FilterCase> filterCases()
{
    const auto typing = [](int status, const QString& word) {
        QList<Filters> steps;
        for (int length = 1; length <= word.size(); ++length)
            steps.append({status, QString(), word.left(length)});
        return steps;
    };
    return {
        {u"whole table (\"Все\", no text)"_s, {0, u"x"_s, {}}, {{0, {}, {}}}},
        {u"start-up list (\"Ищу\", no text)"_s, {1, u"x"_s, {}}, {{1, {}, {}}}},
        {u"Cyrillic name fragment \"фильтр\""_s, {1, {}, {}}, {{1, {}, u"фильтр"_s}}},
        {u"part-number fragment \"0 986\""_s, {1, {}, {}}, {{1, u"0 986"_s, {}}}},
        {u"part number without its spaces \"0986016\""_s, {1, {}, {}}, {{1, u"0986016"_s, {}}}},
        {u"four keystrokes \"масл\""_s, {1, {}, {}}, typing(1, u"масл"_s)},
    };
}

// The columns a click on a title sorts by: texts with few and with many distinct values, a
// price and a date.
const QStringList SortedColumns{Schema::Name, Schema::Customer, Schema::SalePrice,
                                Schema::RequestDate};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs a measurement once uncounted, then `runs` times; the median of the times it gives.
double medianOfRuns(int runs, const std::function<double()>& timedRun)
{
    QList<double> times;
    for (int attempt = 0; attempt <= runs; ++attempt) {
        const double ms = timedRun();
        if (attempt > 0)
            times.append(ms);
    }
    return median(times);
}

// The median in milliseconds of `run`, each run after its `prepare`.
double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& run)
{
    return medianOfRuns(runs, [&] {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        return elapsedMs(timer);
    });
}

// The request file on a connection of its own, read-only, as SQLite alone reads it.
class ReadOnlyDatabase
{
public:
    explicit ReadOnlyDatabase(const QString& directory)
    {
        sqlite3_open_v2((directory + u"/db"_s).toUtf8().constData(), &m_database,
                        SQLITE_OPEN_READONLY, nullptr);
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_database); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    sqlite3* handle() const { return m_database; }

private:
    sqlite3* m_database = nullptr;
};

// SQLite alone: the list statement prepared, bound and stepped through every row.
void runListStatement(sqlite3* database, const Filters& filters)
{
    RequestFilter filter;
    filter.partNumber = filters.partNumber;
    filter.name = filters.name;
    if (filters.status > 0)
        filter.status = filters.status - 1;
    Statement statement = ListStatement::prepared(database, filter);
    while (statement.step()) {
    }
}

double floorMs(const QString& directory, const FilterCase& filterCase, int runs)
{
    const ReadOnlyDatabase database(directory);
    return medianMs(
        runs, [] {},
        [&] {
            for (const Filters& step : filterCase.steps)
                runListStatement(database.handle(), step);
        });
}

// SQLite alone: the whole table's list statement sorted by the column, stepped through.
double sortFloorMs(const QString& directory, const QString& column, int runs)
{
    const ReadOnlyDatabase database(directory);
    const QString sorted =
        QString(ListStatement::Text).replace(u" ;"_s, u" order by %1;"_s.arg(column));
    return medianMs(
        runs, [] {},
        [&] {
            Statement statement(database.handle(), sorted);
            ListStatement::bindFilter(statement, {});
            while (statement.step()) {
            }
        });
}

void setFilters(MainWindow& window, const Filters& filters)
{
    window.findChild<RadioGroup*>(u"statusFilter"_s)->setItemIndex(filters.status);
    window.findChild<QLineEdit*>(u"partNumberFilter"_s)->setText(filters.partNumber);
    window.findChild<QLineEdit*>(u"nameFilter"_s)->setText(filters.name);
}

// Until the list is on screen: the handler has returned and the grid has done its pending
// layout and painted.
void showList(MainWindow& window)
{
    QCoreApplication::sendPostedEvents();
    window.findChild<QTableView*>(u"grid"_s)->viewport()->repaint();
}

// Until the search index serves the list: it is read after the first list is shown, for a
// table long enough to need it.
double waitForSearchMs(RequestStore& store)
{
    QElapsedTimer timer;
    timer.start();
    while (store.isReadingSearchIndex())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return elapsedMs(timer);
}

double programMs(MainWindow& window, const FilterCase& filterCase, int runs)
{
    return medianMs(
        runs,
        [&] {
            setFilters(window, filterCase.before);
            showList(window);
        },
        [&] {
            for (const Filters& step : filterCase.steps) {
                setFilters(window, step);
                showList(window);
            }
        });
}

// A click on a column's title with the whole table listed in the stored order, until the sorted
// list is painted. The column is read afresh each time: the one sorted by before was another.
double sortClickMs(MainWindow& window, const QString& column, int runs)
{
    RequestList& list = *window.findChild<RequestList*>(u"requestList"_s);
    return medianMs(
        runs,
        [&] {
            setFilters(window, {0, {}, {}});
            list.sortBy({Schema::Currency, false});
            list.sortBy({});
            showList(window);
        },
        [&] {
            list.sortBy({column, false});
            showList(window);
        });
}

// A click on each sorted column's title, against SQLite's ORDER BY in the file.
QList<Figure> sortClickFigures(MainWindow& window, const QString& directory, int rows, int runs,
                               const QString& prefix, const QString& target)
{
    QList<Figure> figures;
    for (const QString& column : SortedColumns) {
        figures.append({rows, prefix + u"click on a title: sort by "_s + column,
                        sortClickMs(window, column, runs), sortFloorMs(directory, column, runs),
                        u"ms"_s, target});
    }
    return figures;
}

// The write a measured command made, taken back before the next run so that the request file
// stays as it was made.
class WriteTakenBack
{
public:
    explicit WriteTakenBack(RequestStore& store) : m_store(store) {}
    ~WriteTakenBack() { takeBack(); }
    void keep(const WrittenRequest& written) { m_written = written; }
    void takeBack()
    {
        if (m_written)
            undoWrite(m_store, *m_written);
        m_written.reset();
    }

private:
    RequestStore& m_store;
    std::optional<WrittenRequest> m_written;
};

// The start-up list ("Ищу") read again, the write taken back being no longer in it, with the
// cursor in its middle, as a command finds it.
void showStartUpListAtItsMiddle(MainWindow& window)
{
    setFilters(window, {1, {}, {}});
    RequestList& list = *window.findChild<RequestList*>(u"requestList"_s);
    list.refresh();
    showList(window);
    list.cursor().moveTo(list.requests().rowCount() / 2);
}

// ОК of an edit that changed the sale price, until the list is painted with the cursor on the
// request: the editor's save, as the editor calls it.
double editSaveMs(MainWindow& window, RequestStore& store, int runs)
{
    RequestList& list = *window.findChild<RequestList*>(u"requestList"_s);
    UndoHistory history;
    WriteTakenBack written(store);
    int price = 0;
    return medianMs(
        runs,
        [&] {
            written.takeBack();
            showStartUpListAtItsMiddle(window);
        },
        [&] {
            const ListedRequest listed = list.requests().listedRequest(list.cursor().row());
            RequestValues values;
            values.salePriceText = QString::number(++price + 1000);
            values.statusIndex = 0;
            values.untouched = {RequestField::PartNumber,    RequestField::Name,
                                RequestField::Customer,      RequestField::Supplier,
                                RequestField::PurchasePrice, RequestField::Currency,
                                RequestField::PriceDate,     RequestField::DeliveryTerms};
            saveOfEditedRequest(store, list.cursor(), history, listed)(values);
            showList(window);
            written.keep(history.newest());
        });
}

// Delete after the question is answered, until the list is painted with the cursor placed.
double deleteMs(MainWindow& window, RequestStore& store, int runs)
{
    RequestList& list = *window.findChild<RequestList*>(u"requestList"_s);
    WriteTakenBack deleted(store);
    return medianMs(
        runs,
        [&] {
            deleted.takeBack();
            showStartUpListAtItsMiddle(window);
        },
        [&] {
            WrittenRequest written;
            deleteRequest(store, list.requests().listedRequest(list.cursor().row()), &written);
            list.cursor().relistAtFirstRow();
            showList(window);
            deleted.keep(written);
        });
}

// The statements that fill the editor's three lists: customers, suppliers and currencies.
const QStringList ChoiceStatements{u"SELECT DISTINCT Who FROM T1 order by Who;"_s,
                                   u"SELECT DISTINCT Gde FROM T1 order by Gde;"_s,
                                   u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s};

// SQLite alone: the three statements that fill the editor's lists, each stepped to its end.
double choiceListsFloorMs(const QString& directory, int runs)
{
    const ReadOnlyDatabase database(directory);
    return medianMs(
        runs, [] {},
        [&] {
            for (const QString& text : ChoiceStatements) {
                Statement statement(database.handle(), text);
                while (statement.step()) {
                }
            }
        });
}

// How many texts each of the editor's three lists offers when it is right: the distinct values
// of its column, NULL left out.
QList<int> distinctChoiceCounts(const QString& directory)
{
    const ReadOnlyDatabase database(directory);
    QList<int> counts;
    for (const QString& column : {Schema::Customer, Schema::Supplier, Schema::Currency}) {
        Statement statement(database.handle(),
                            u"SELECT count(DISTINCT %1) FROM T1;"_s.arg(quotedName(column)));
        statement.step();
        counts.append(sqlite3_column_int(statement.handle(), 0));
    }
    return counts;
}

// How many texts each of the editor's three lists offers as it arrives to be shown.
QList<int> offeredChoiceCounts(const QDialog& editor)
{
    QList<int> counts;
    for (const QString& name : {u"customerEdit"_s, u"supplierEdit"_s, u"currencyEdit"_s}) {
        const auto* list = editor.findChild<QComboBox*>(name);
        counts.append(list ? list->count() : -1);
    }
    return counts;
}

// Until the editor's lists are filled as the settled program fills them: from the held lists,
// read once the search index has been, which a table too short for the index never is. A
// server's are always read.
void waitForChoiceListsReady(RequestStore& store)
{
    const auto settle = [&store] {
        while (store.isReadingInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    settle();
    // Asked for, lists that are not held are read anew.
    store.choiceTexts(ChoiceList::Currencies);
    settle();
}

// Добавить, until the editor arrives to be shown modally with its three lists filled, and what
// those lists offered; the editor is closed unshown.
class EditorArrival
{
public:
    explicit EditorArrival(MainWindow& window)
        : m_add(*window.findChild<QAction*>(u"addRequestAction"_s))
    {
        m_dialogs.modalArrived = [this](QDialog& editor) {
            m_arrivedMs = elapsedMs(m_sinceCommand);
            m_offered = offeredChoiceCounts(editor);
        };
    }

    double addMs()
    {
        m_arrivedMs = 0;
        m_offered.clear();
        m_sinceCommand.start();
        m_add.trigger();
        return m_arrivedMs;
    }
    const QList<int>& offered() const { return m_offered; }

private:
    QAction& m_add;
    BenchDialogs m_dialogs;
    QElapsedTimer m_sinceCommand;
    double m_arrivedMs = 0;
    QList<int> m_offered;
};

// Добавить until the editor arrives. Editing and copying fill the same lists the same way.
double addEditorMs(MainWindow& window, RequestStore& store, const QString& directory, int runs)
{
    EditorArrival arrival(window);
    waitForChoiceListsReady(store);
    const double ms = medianOfRuns(runs, [&] { return arrival.addMs(); });
    const QList<int> distinct = distinctChoiceCounts(directory);
    const QList<int>& offered = arrival.offered();
    if (offered != distinct)
        qWarning() << "the editor's lists offered" << offered << "texts, the table holds"
                   << distinct;
    return ms;
}

// Until the list shows that many requests.
void waitForListed(RequestList& list, int count)
{
    while (list.requests().rowCount() != count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Another desk adds a hundred thousand requests by one statement: from its commit until the
// window lists them all under a filter of their part number. Each run's are deleted after it.
double outsideInsertsMs(MainWindow& window, OutsideDesk& other, double& statementMs, int runs)
{
    constexpr int Added = 100000;
    const QString marker = u"zzoutside"_s;
    RequestList& list = *window.findChild<RequestList*>(u"requestList"_s);
    QList<double> statementTimes;
    const double ms = medianOfRuns(runs, [&] {
        setFilters(window, {0, marker, {}});
        showList(window);
        QElapsedTimer timer;
        timer.start();
        other.insertRequests(Added, marker);
        statementTimes.append(elapsedMs(timer));
        timer.start();
        waitForListed(list, Added);
        showList(window);
        const double listedMs = elapsedMs(timer);
        other.deleteRequests(marker);
        waitForListed(list, 0);
        return listedMs;
    });
    statementMs = median(statementTimes);
    return ms;
}

// Another desk changes a request's customer; once the store has followed it, Добавить until the
// editor arrives with its three lists filled, which must offer what the server holds.
double editorAfterOutsideChangeMs(MainWindow& window, RequestStore& store, OutsideDesk& other,
                                  int runs)
{
    EditorArrival arrival(window);
    const QString marker = u"zzchanged"_s;
    const qint64 changed = other.addRequest(marker);
    waitForChoiceListsReady(store);
    int followed = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&store, &RequestStore::changedElsewhere, [&followed] { ++followed; });
    int run = 0;
    const double ms = medianOfRuns(runs, [&] {
        const int before = followed;
        other.changeCustomer(changed, u"Покупатель %1"_s.arg(++run));
        while (followed == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return arrival.addMs();
    });
    QObject::disconnect(counting);
    const QList<int> distinct = other.distinctChoiceCounts();
    if (arrival.offered() != distinct)
        qWarning() << "after another desk's change the editor's lists offered" << arrival.offered()
                   << "texts, the server holds" << distinct;
    other.deleteRequests(marker);
    return ms;
}

// A figure of /proc/self/status in bytes: VmRSS what the process holds, VmHWM its peak.
double statusBytes(const QByteArray& name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

// Экспорт списка… of the whole table ("Все", no text), answered with the path, until the file
// is written.
double exportMs(MainWindow& window, const QString& path, int runs)
{
    setFilters(window, {0, {}, {}});
    showList(window);
    QAction& exportList = *window.findChild<QAction*>(u"exportAction"_s);
    BenchDialogs dialogs;
    dialogs.chosenFileName = path;
    return medianMs(
        runs, [&] { QFile::remove(path); }, [&] { exportList.trigger(); });
}

// The list statement of the whole table selecting the exported columns, its patterns written in
// as literals the way SQLite expands a bound statement.
QString wholeTableExportStatement(const QString& directory, const QList<ExportColumn>& columns)
{
    QStringList names;
    for (const ExportColumn& column : columns)
        names.append(quotedName(column.fieldName));
    const QString& listed = ListStatement::Text;
    const ReadOnlyDatabase database(directory);
    Statement statement(database.handle(),
                        u"Select "_s + names.join(u',') + listed.mid(listed.indexOf(u" from "_s)));
    ListStatement::bindFilter(statement, {});
    char* expanded = sqlite3_expanded_sql(statement.handle());
    const QString text = QString::fromUtf8(expanded);
    sqlite3_free(expanded);
    return text;
}

// sqlite3's command-line tool writing the statement's rows as CSV, under a title line, to a file.
void writeWithSqliteTool(const QString& directory, const QString& statement, const QString& path)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(path);
    tool.start(u"sqlite3"_s,
               {u"-readonly"_s, u"-csv"_s, u"-header"_s, directory + u"/db"_s, statement});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        qWarning().noquote() << "sqlite3 did not write" << path;
}

qsizetype lineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qsizetype lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

// How much the process's peak memory grows while the whole table is exported to the path: the
// peak is set back to what the process holds just before.
double exportPeakGrowthBytes(MainWindow& window, const QString& path)
{
    QFile::remove(path);
    QFile peak(u"/proc/self/clear_refs"_s);
    if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
        qWarning() << "the peak memory cannot be set back:" << peak.errorString();
    peak.close();
    const double held = statusBytes("VmRSS");
    exportMs(window, path, 1);
    return statusBytes("VmHWM") - held;
}

// The targets of the export's figures, on the file and on a server.
struct ExportTargets {
    QString csv;
    QString workbook;
    QString memory;
};

const ExportTargets FileExportTargets{u"at most 1 x sqlite3 -csv"_s,
                                      u"at most 2.5 x sqlite3 -csv"_s, u"within 64 MB"_s};
const ExportTargets ServerExportTargets{u"(the file's: at most 1 x sqlite3 -csv)"_s,
                                        u"(the file's: at most 2.5 x sqlite3 -csv)"_s,
                                        u"(the file's: within 64 MB)"_s};

// Экспорт списка… of the whole table, to CSV and to an Excel workbook, against sqlite3 writing
// the same columns of the same rows from the file as CSV, and the memory the workbook's export
// takes. Both CSV files have a title line; numbers and dates may read differently, but a file
// with another number of lines holds other rows. The prefix names the backend the window is on.
QList<Figure> wholeTableExportFigures(MainWindow& window, const QString& directory, int rows,
                                      int runs, const QString& prefix, const ExportTargets& targets)
{
    constexpr double BytesPerMegabyte = 1024 * 1024;
    const QTemporaryDir folder;
    const QString exported = folder.filePath(u"exported.csv"_s);
    const QString workbook = folder.filePath(u"exported.xlsx"_s);
    const QString written = folder.filePath(u"sqlite3.csv"_s);
    const double program = exportMs(window, exported, runs);
    // The first workbook of the session, before the heap holds what earlier ones freed.
    const double workbookBytes = exportPeakGrowthBytes(window, workbook);
    const double workbookMs = exportMs(window, workbook, runs);
    const QString statement = wholeTableExportStatement(
        directory, window.findChild<RequestGrid*>(u"grid"_s)->exportedColumns());
    const double floor = medianMs(
        runs, [&] { QFile::remove(written); },
        [&] { writeWithSqliteTool(directory, statement, written); });
    const qsizetype exportedLines = lineCount(exported);
    const qsizetype writtenLines = lineCount(written);
    if (exportedLines != writtenLines)
        qWarning() << "the export holds" << exportedLines << "lines, sqlite3's file"
                   << writtenLines;
    return {{rows, prefix + u"export of the whole table to CSV"_s, program, floor, u"ms"_s,
             targets.csv},
            {rows, prefix + u"export of the whole table to .xlsx"_s, workbookMs, floor, u"ms"_s,
             targets.workbook},
            {rows, prefix + u"memory the .xlsx export takes above the list"_s,
             workbookBytes / BytesPerMegabyte, 64, u"MB"_s, targets.memory}};
}

// A key held down in the name filter: Backspace over a 40-character text, one press every
// 40 ms as X repeats a key by default. The time from the last press until the window has
// handled every press and painted the list.
double autoRepeatMs(MainWindow& window)
{
    constexpr int Presses = 40;
    constexpr int RepeatIntervalMs = 40;
    setFilters(window, {1, {}, u"подшипник ступицы skf 6204-2rs 0 986 12"_s.left(Presses)});
    showList(window);
    auto* nameFilter = window.findChild<QLineEdit*>(u"nameFilter"_s);
    nameFilter->setFocus();
    nameFilter->end(false);
    int pressed = 0;
    QElapsedTimer sinceLast;
    QTimer repeat;
    repeat.setInterval(RepeatIntervalMs);
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        QCoreApplication::postEvent(nameFilter,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, {}));
        if (++pressed == Presses) {
            repeat.stop();
            sinceLast.start();
        }
    });
    repeat.start();
    while (pressed < Presses || !nameFilter->text().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    showList(window);
    return elapsedMs(sinceLast);
}

// Whole-process figures from a child: its running time in milliseconds, and the memory it
// holds and its peak memory in bytes, as it prints them.
struct ChildRun {
    double ms = 0;
    double keptBytes = 0;
    double peakBytes = 0;
};

ChildRun runChildProcess(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QList<QByteArray> printed = child.readAllStandardOutput().simplified().split(' ');
    return {elapsedMs(timer), printed.value(0).toDouble(), printed.value(1).toDouble()};
}

double childMedianMs(const QStringList& arguments, int runs)
{
    return medianOfRuns(runs, [&] { return runChildProcess(arguments).ms; });
}

// Paints the window and ends at once, printing the memory held and the peak in bytes.
[[noreturn]] void finishChild(QWidget& window)
{
    QCoreApplication::processEvents();
    window.repaint();
    QTextStream(stdout) << statusBytes("VmRSS") << ' ' << statusBytes("VmHWM") << Qt::endl;
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

int runChild(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString kind = arguments.value(2);
    if (kind == u"bare"_s) {
        QMainWindow window;
        window.setCentralWidget(new QTableView);
        window.resize(933, 400);
        window.show();
        finishChild(window);
    }
    QDir::setCurrent(arguments.value(3));
    const std::unique_ptr<RequestStore> made = makeRequestStore(arguments.value(4, u"./db"_s));
    RequestStore& store = *made;
    MainWindow window(store);
    window.show();
    // The whole table listed by the search index, once it has been read.
    if (kind == u"whole-table"_s) {
        showList(window);
        waitForSearchMs(store);
        setFilters(window, {0, {}, {}});
    }
    finishChild(window);
}

QList<Figure> measureSize(const QString& directory, const QString& empty, int rows, int runs)
{
    QList<Figure> figures;
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(directory);
        const std::unique_ptr<RequestStore> made = makeRequestStore();
        RequestStore& store = *made;
        MainWindow window(store);
        window.show();
        showList(window);
        const double searchReadyMs = waitForSearchMs(store);
        for (const FilterCase& filterCase : filterCases()) {
            const double floor = floorMs(directory, filterCase, runs);
            const bool wholeTable = filterCase.before.status == 0;
            figures.append({rows, filterCase.measure, programMs(window, filterCase, runs), floor,
                            u"ms"_s,
                            wholeTable ? u"at most 0.3 x floor"_s
                                       : u"at most 0.1 x floor at 1M, 0.2 x at 100k"_s});
        }
        figures.append(sortClickFigures(window, directory, rows, runs, {},
                                        u"at most 0.3 x SQLite's ORDER BY at 1M"_s));
        window.findChild<RequestList*>(u"requestList"_s)->sortBy({Schema::Name, false});
        for (const FilterCase& filterCase : {filterCases().at(0), filterCases().at(5)}) {
            figures.append({rows, filterCase.measure + u", sorted by name"_s,
                            programMs(window, filterCase, runs),
                            floorMs(directory, filterCase, runs), u"ms"_s,
                            u"within the index's figures"_s});
        }
        window.findChild<RequestList*>(u"requestList"_s)->sortBy({});
        const double listFloor = floorMs(directory, filterCases().at(1), runs);
        figures.append({rows, u"ОК of an edit: saved, list painted"_s,
                        editSaveMs(window, store, runs), listFloor, u"ms"_s,
                        u"at most 50 ms and 0.1 x floor"_s});
        figures.append({rows, u"delete: deleted, list painted"_s, deleteMs(window, store, runs),
                        listFloor, u"ms"_s, u"at most 50 ms and 0.1 x floor"_s});
        figures.append(
            {rows,
             u"Добавить / Редактировать / Копировать: editor shown with its three lists filled"_s,
             addEditorMs(window, store, directory, runs), choiceListsFloorMs(directory, runs),
             u"ms"_s, u"at most 0.1 x SQLite's three statements"_s});
        figures.append(
            wholeTableExportFigures(window, directory, rows, runs, {}, FileExportTargets));
        figures.append({rows, u"40 auto-repeats of Backspace: last handled"_s, autoRepeatMs(window),
                        1000, u"ms"_s, u"within 1 s of the last press at 1M"_s});
        figures.append({rows, u"search index ready after the first list"_s, searchReadyMs, 0,
                        u"ms"_s, u"(read on a worker thread)"_s});
        window.hide();
        QDir::setCurrent(previous);
    }
    const double startUpFloor = floorMs(directory, filterCases().at(1), runs);
    const double bare = childMedianMs({u"--child"_s, u"bare"_s}, runs);
    const double startUp = childMedianMs({u"--child"_s, u"start"_s, directory}, runs);
    figures.append({rows, u"start-up to the first painted list"_s, startUp, startUpFloor, u"ms"_s,
                    u"at most 0.5 x the start-up statement at 1M"_s});
    figures.append({rows, u"start-up of a bare Qt window"_s, bare, 0, u"ms"_s,
                    u"(what any Qt program takes)"_s});
    const ChildRun listed = runChildProcess({u"--child"_s, u"whole-table"_s, directory});
    const ChildRun none = runChildProcess({u"--child"_s, u"whole-table"_s, empty});
    const auto perRequest = [rows](double bytes) { return rows > 0 ? bytes / rows : 0; };
    figures.append({rows, u"memory kept per request (list + search)"_s,
                    perRequest(listed.keptBytes - none.keptBytes), 64, u"bytes"_s,
                    u"at most 64 bytes per request at 1M"_s});
    figures.append({rows, u"peak memory per request"_s,
                    perRequest(listed.peakBytes - none.peakBytes), 0, u"bytes"_s,
                    u"(while the search index is read)"_s});
    return figures;
}

namespace {

// What following other desks' changes costs: a bulk insert, keystrokes while another desk updates
// requests steadily, the editor after another desk's change.
QList<Figure> otherDesksFigures(MainWindow& window, RequestStore& store, const QString& log,
                                int rows, int runs)
{
    OutsideDesk other(log);
    QList<Figure> figures;
    double insertMs = 0;
    const double listedMs = outsideInsertsMs(window, other, insertMs, runs);
    figures.append({rows, u"server: 100 000 outside inserts, from commit to listed"_s, listedMs,
                    insertMs, u"ms"_s, u"(floor: the INSERT on the server)"_s});
    const FilterCase typing = filterCases().constLast();
    const double quietMs = programMs(window, typing, runs);
    {
        UpdateStream stream(log, 200);
        figures.append({rows, u"server: "_s + typing.measure + u" during 200 outside updates/s"_s,
                        programMs(window, typing, runs), quietMs, u"ms"_s,
                        u"(floor: the same without them)"_s});
    }
    figures.append({rows, u"server: editor shown after another desk's change"_s,
                    editorAfterOutsideChangeMs(window, store, other, runs), 50, u"ms"_s,
                    u"well under 50 ms"_s});
    return figures;
}

} // namespace

QList<Figure> measureServerSize(const QString& directory, const QString& log,
                                const QString& emptyLog, int rows, int runs)
{
    QList<Figure> figures;
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(directory);
        const std::unique_ptr<RequestStore> made = makeRequestStore(log);
        RequestStore& store = *made;
        MainWindow window(store);
        window.show();
        showList(window);
        const double searchReadyMs = waitForSearchMs(store);
        figures.append({rows, u"server: search keys read into memory after the first list"_s,
                        searchReadyMs, 0, u"ms"_s, u"(read on a worker thread)"_s});
        for (const FilterCase& filterCase : filterCases()) {
            figures.append({rows, u"server: "_s + filterCase.measure,
                            programMs(window, filterCase, runs),
                            floorMs(directory, filterCase, runs), u"ms"_s,
                            u"at most 0.1 x the file's SQLite scan"_s});
        }
        figures.append(sortClickFigures(window, directory, rows, runs, u"server: "_s,
                                        u"(the file's: at most 0.3 x at 1M)"_s));
        // Edits are timed in the stored order, as the file's are.
        window.findChild<RequestList*>(u"requestList"_s)->sortBy({});
        const double listFloor = floorMs(directory, filterCases().at(1), runs);
        figures.append({rows, u"server: ОК of an edit: saved, list painted"_s,
                        editSaveMs(window, store, runs), listFloor, u"ms"_s,
                        u"(the file's: at most 50 ms)"_s});
        figures.append({rows, u"server: delete: deleted, list painted"_s,
                        deleteMs(window, store, runs), listFloor, u"ms"_s,
                        u"(the file's: at most 50 ms)"_s});
        figures.append({rows, u"server: editor shown with its three lists filled"_s,
                        addEditorMs(window, store, directory, runs),
                        choiceListsFloorMs(directory, runs), u"ms"_s,
                        u"(the file's: at most 0.1 x)"_s});
        figures.append(wholeTableExportFigures(window, directory, rows, runs, u"server: "_s,
                                               ServerExportTargets));
        figures.append(otherDesksFigures(window, store, log, rows, runs));
        window.hide();
        QDir::setCurrent(previous);
    }
    const double startUp = childMedianMs({u"--child"_s, u"start"_s, directory, log}, runs);
    figures.append({rows, u"server: start-up to the first painted list"_s, startUp, 1000, u"ms"_s,
                    u"at most 1 s"_s});
    const ChildRun listed = runChildProcess({u"--child"_s, u"whole-table"_s, directory, log});
    const ChildRun none = runChildProcess({u"--child"_s, u"whole-table"_s, directory, emptyLog});
    const auto perRequest = [rows](double bytes) { return rows > 0 ? bytes / rows : 0; };
    figures.append({rows, u"server: memory kept per request"_s,
                    perRequest(listed.keptBytes - none.keptBytes), 64, u"bytes"_s,
                    u"at most 64 bytes per request"_s});
    return figures;
}
