// Экспорт списка… to a file: every row of the open list read in order and written by the writer
// of the file's kind, a CSV file or an Excel workbook.
#pragma once

#include "app/commands/ListFileWriter.h"

#include <functional>

class ListedRequests;

// Told how many rows are written so far; false stops the export.
using ExportProgress = std::function<bool(int written)>;

enum class ExportOutcome { Written, Cancelled, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Written;
    // Why the file could not be written, for a failure.
    QString error;
};

// The name the main window gives a status code ("Ищу" to "Приехало"; NULL reads as 0, as
// everywhere in the program); any other value as it stands.
QString statusName(const FieldValue& status);

// The column shows the status, which every kind of file writes as its name.
bool isStatusColumn(const ExportColumn& column);

// A name ending in ".xlsx" asks for an Excel workbook; any other for a CSV file.
bool namesWorkbook(const QString& path);

// Writes every row of the open list, the titles first, to a file of the kind its name asks for.
// The file appears only once it is whole: a cancelled or failed export, and one that meets a row
// it cannot read, leaves whatever was at the path before.
ExportResult exportList(const ListedRequests& list, const QList<ExportColumn>& columns,
                        const QString& path, const ExportProgress& progress = {});
