// The listed requests written to a CSV file that spreadsheet programs open as they are: UTF-8
// with a byte-order mark, the regional decimal separator in the numbers and a field separator
// that differs from it, texts that would read as formulas kept as texts, fields quoted as
// RFC 4180 asks, lines ended by CR LF.
#pragma once

#include "store/values/FieldValue.h"

#include <QLocale>
#include <QString>

#include <functional>

class ListedRequests;

// A column of the file: its title in the first line and the list's field it shows; the status
// field is written as the status's name.
struct ExportColumn {
    QString title;
    QString fieldName;
};

// Told how many rows are written so far; false stops the export.
using ExportProgress = std::function<bool(int written)>;

enum class ExportOutcome { Written, Cancelled, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Written;
    // Why the file could not be written, for a failure.
    QString error;
};

// ";" where the decimal separator is a comma, so that numbers stay whole; "," elsewhere.
QChar csvSeparator(const QLocale& locale = QLocale());

// The field as it stands, or in double quotes with its quotes doubled when it holds the
// separator, a quote or a line break.
QString csvField(const QString& text, QChar separator);

// The text with an apostrophe in front when it begins with a character that makes a spreadsheet
// take it for a formula ("=", "+", "-", "@", a tab or a carriage return): a request's text is
// shown as it is, never calculated.
QString textNotFormula(const QString& text);

// The name the main window gives a status code ("Ищу" to "Приехало"; NULL reads as 0, as
// everywhere in the program); any other value as it stands.
QString statusName(const FieldValue& status);

// Writes every row of the open list, the titles first. Numbers are written as they read; every
// other value is kept from reading as a formula. The file appears only once it is whole:
// a cancelled or failed export, and one that meets a row it cannot read, leaves whatever was at
// the path before.
ExportResult exportList(const ListedRequests& list, const QList<ExportColumn>& columns,
                        const QString& path, const ExportProgress& progress = {});
