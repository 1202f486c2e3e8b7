// Файл → Экспорт списка…: the listed requests as the grid shows them, to a CSV file the user
// chooses, with a progress dialog that can cancel a long export.
#include "app/MainWindow.h"

#include "app/ListExport.h"
#include "app/RequestListModel.h"
#include "common/Dialogs.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

// A short export ends before the progress dialog would appear.
constexpr int ProgressDelayMs = 500;
constexpr int RowsPerProgressStep = 500;

// A name typed without an extension is given the CSV one. The file dialog asked about replacing
// the name as typed, so replacing the file of the full name is asked here; none when the user
// declines.
std::optional<QString> pathWithExtension(const QString& chosen)
{
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QString path = chosen + u".csv"_s;
    if (QFileInfo::exists(path) &&
        !Dialogs::current().question(MainWindow::tr("Файл %1 уже существует. Заменить его?")
                                         .arg(QDir::toNativeSeparators(path))))
        return std::nullopt;
    return path;
}

} // namespace

// Every column of the grid in the order the user sees them, the hidden status too.
QList<ExportColumn> MainWindow::exportedColumns() const
{
    const QHeaderView* header = grid->horizontalHeader();
    QList<ExportColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const GridColumn& column = model->columns().at(header->logicalIndex(visual));
        const bool status = column.fieldName == Schema::Status && column.title.isEmpty();
        columns.append({status ? tr("Статус") : column.title, column.fieldName});
    }
    return columns;
}

// A list that failed to open has no rows to write, not even titles that would pass for an empty
// list.
void MainWindow::exportListToFile()
{
    if (!model->isListed()) {
        Dialogs::current().message(tr("Список не прочитан из БД: экспортировать нечего."));
        return;
    }
    // The file dialog and the progress dialog take the focus away; the user goes on where they
    // were.
    const QPointer<QWidget> focused = focusWidget();
    const auto focusBack = qScopeGuard([this, focused] {
        activateWindow();
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    });
    const std::optional<QString> chosen = Dialogs::current().saveFileName(
        tr("Экспорт списка"), QDir::current().filePath(tr("Запросы.csv")), tr("Файлы CSV (*.csv)"));
    const std::optional<QString> path = chosen ? pathWithExtension(*chosen) : std::nullopt;
    if (!path)
        return;
    QProgressDialog progress(tr("Экспорт списка…"), tr("Отмена"), 0, model->rowCount(),
                             this);
    progress.setObjectName(u"exportProgress"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    const ExportResult result =
        exportList(model->listed(), exportedColumns(), *path, [&progress](int written) {
            if (written % RowsPerProgressStep == 0)
                progress.setValue(written);
            return !progress.wasCanceled();
        });
    progress.reset();
    if (result.outcome == ExportOutcome::Failed)
        Dialogs::current().message(tr("Список не сохранён в файл %1.\r%2")
                                       .arg(QDir::toNativeSeparators(*path), result.error));
}
