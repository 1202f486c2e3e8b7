/*
 * Runs an export in a fixed order: begin() writes the titles, writeRows() feeds the rows, and
 * commit() puts the file in place. exportList() owns the writer chosen from the path, so every
 * return before commit() drops it unfinished. Writer errors and unreadable rows come back as an
 * ExportResult; other exceptions reach the caller.
 */
#include "app/commands/ListExport.h"

#include "app/MainWindow.h"
#include "app/commands/CsvWriter.h"
#include "app/commands/WorkbookWriter.h"
#include "store/DbError.h"
#include "store/ListedRequests.h"
#include "store/Schema.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

ExportResult failure(const QString& error)
{
    return {ExportOutcome::Failed, error};
}

std::unique_ptr<ListFileWriter> writerFor(const QString& path)
{
    if (namesWorkbook(path))
        return std::make_unique<WorkbookWriter>(path);
    return std::make_unique<CsvWriter>(path);
}

// The rows in order, each read into the same values. A writer dropped on the way, by a cancel, a
// failed write or a row that cannot be read, leaves no file.
ExportResult writeRows(const ListedRequests& list, const QList<ExportColumn>& columns,
                       ListFileWriter& writer, const ExportProgress& progress)
{
    QList<int> fields;
    for (const ExportColumn& column : columns)
        fields.append(list.column(column.fieldName));
    QList<FieldValue> values(fields.size());
    try {
        // The callback runs before the row is read, which lets the caller open its read
        // transaction in time. For three rows it gets 0, 1 and 2, never 3.
        for (int row = 0; row < list.count(); ++row) {
            if (progress && !progress(row))
                return {ExportOutcome::Cancelled, {}};
            // A negative position means the list has no such field; its cell gets an empty value
            // so that later columns stay aligned.
            for (int at = 0; at < fields.size(); ++at)
                values[at] = fields[at] < 0 ? FieldValue() : list.value(row, fields[at]);
            if (!writer.writeRow(values))
                return failure(writer.error());
        }
    } catch (const RowReadError& error) {
        // Rows that cannot be read are not written as blanks: the file does not appear.
        return failure(MainWindow::tr("Ошибка чтения данных из БД!") + u'\r' +
                       QString::fromUtf8(error.what()));
    }
    return {};
}

} // namespace

// Codes 0 to 4 index the names: 4 gives "Приехало", while 5 or -1 falls back to its own text. The
// range is checked before narrowing to int.
QString statusName(const FieldValue& status)
{
    const QStringList names{MainWindow::tr("Ищу"), MainWindow::tr("Нашел"),
                            MainWindow::tr("Сообщил"), MainWindow::tr("Заказано"),
                            MainWindow::tr("Приехало")};
    const std::optional<qint64> code = status.wholeNumber();
    return code && *code >= 0 && *code < names.size() ? names[int(*code)] : status.asString();
}

bool isStatusColumn(const ExportColumn& column)
{
    return column.fieldName == Schema::Status;
}

// Only the part after the last dot counts, in any case: "a.XLSX" is a workbook, "a.xlsx.csv" is
// not.
bool namesWorkbook(const QString& path)
{
    return QFileInfo(path).suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) == 0;
}

ExportResult exportList(const ListedRequests& list, const QList<ExportColumn>& columns,
                        const QString& path, const ExportProgress& progress)
{
    const std::unique_ptr<ListFileWriter> writer = writerFor(path);
    if (!writer->begin(columns))
        return failure(writer->error());
    const ExportResult written = writeRows(list, columns, *writer, progress);
    if (written.outcome != ExportOutcome::Written)
        return written;
    if (!writer->commit())
        return failure(writer->error());
    return {};
}
