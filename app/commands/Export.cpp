// Файл → Экспорт списка…: the listed requests as the grid shows them, to a CSV file or an Excel
// workbook the user chooses in their documents, with a progress dialog that can cancel a long
// export.
#include "app/commands/RequestCommands.h"

#include "app/commands/ListExport.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "common/Dialogs.h"
#include "store/RequestStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// A short export ends before the progress dialog would appear.
constexpr int ProgressDelayMs = 500;
// Once shown, the dialog repaints and handles the user's clicks at each step: about a hundred
// times a second at the export's speed, as often as a person can follow it.
constexpr int RowsPerProgressStep = 5000;
constexpr int RowsPerReadSlice = 5000;

// The rows are read a slice at a time, each slice in a read transaction of its own: a row read
// on its own would lock and check the file for every row, more than nine tenths of an export's
// time, and one transaction for the whole export would keep other copies of the program from
// saving until it ends. A slice that cannot begin is left to the reads, which report it.
class SlicedReading
{
public:
    explicit SlicedReading(RequestStore& store) : m_store(store) {}
    SlicedReading(const SlicedReading&) = delete;
    SlicedReading& operator=(const SlicedReading&) = delete;
    ~SlicedReading() { endSlice(); }

    void beforeRow(int row)
    {
        if (row % RowsPerReadSlice != 0)
            return;
        endSlice();
        try {
            m_store.beginReading();
        } catch (const std::exception&) {
        }
    }

private:
    void endSlice()
    {
        try {
            m_store.endReading();
        } catch (const std::exception&) {
        }
    }

    RequestStore& m_store;
};

// A name typed without an extension is given the CSV one, whichever kind of file the dialog
// showed. The file dialog asked about replacing the name as typed, so replacing the file of the
// full name is asked here; none when the user declines.
std::optional<QString> pathWithExtension(const QString& chosen)
{
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QString path = chosen + u".csv"_s;
    if (QFileInfo::exists(path) &&
        !Dialogs::current().question(RequestCommands::tr("Файл %1 уже существует. Заменить его?")
                                         .arg(QDir::toNativeSeparators(path))))
        return std::nullopt;
    return path;
}

// The user's documents, where a file to send is looked for; the home folder where there are none.
QString exportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

// A list that failed to open has no rows to write, not even titles that would pass for an empty
// list.
void RequestCommands::exportListToFile()
{
    const RequestListModel& requests = m_list.requests();
    // The newest requests shown at start are not yet the list the user sees: it is read whole.
    if (requests.showsNewestOnly() && !m_list.refresh())
        return;
    if (!requests.isListed()) {
        Dialogs::current().message(tr("Список не прочитан из БД: экспортировать нечего."));
        return;
    }
    // The file dialog and the progress dialog take the focus away; the user goes on where they
    // were.
    const QPointer<QWidget> focused = m_window.focusWidget();
    const auto focusBack = qScopeGuard([this, focused] {
        m_window.activateWindow();
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    });
    const std::optional<QString> chosen = Dialogs::current().saveFileName(
        tr("Экспорт списка"), QDir(exportFolder()).filePath(tr("Запросы.csv")),
        tr("Файлы CSV (*.csv);;Книга Excel (*.xlsx)"));
    const std::optional<QString> path = chosen ? pathWithExtension(*chosen) : std::nullopt;
    if (!path)
        return;
    QProgressDialog progress(tr("Экспорт списка…"), tr("Отмена"), 0, requests.rowCount(),
                             &m_window);
    progress.setObjectName(u"exportProgress"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    SlicedReading reading(m_store);
    const ExportResult result = exportList(requests.listed(), m_grid.exportedColumns(), *path,
                                           [&progress, &reading](int written) {
                                               if (written % RowsPerProgressStep == 0)
                                                   progress.setValue(written);
                                               reading.beforeRow(written);
                                               return !progress.wasCanceled();
                                           });
    progress.reset();
    if (result.outcome == ExportOutcome::Failed)
        Dialogs::current().message(tr("Список не сохранён в файл %1.\r%2")
                                       .arg(QDir::toNativeSeparators(*path), result.error));
}
