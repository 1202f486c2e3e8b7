// The listed requests written to an Excel workbook (.xlsx) of one sheet, with typed cells: texts
// as texts exactly as stored (a part number "00012" or "1E10" stays as it is), prices as numbers
// with two decimals, dates as dates, the status as its name and no cell for no value. The titles
// are a bold first row that stays in view, the columns as wide as in the grid.
#pragma once

#include "app/commands/ListFileWriter.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <clocale>
#include <xlsxwriter.h>

// Rows are written to the library's temporary files as they come (its constant-memory mode), so
// that a million rows take no more memory than a few; the workbook is assembled under a
// temporary name in the file's folder and takes the file's place once whole.
class WorkbookWriter : public ListFileWriter
{
public:
    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter() override;
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    bool begin(const QList<ExportColumn>& columns) override;
    bool writeRow(const QList<FieldValue>& values) override;
    bool commit() override;
    QString error() const override;

private:
    bool createWorkbook();
    void addFormats();
    void writeTitles(const QList<ExportColumn>& columns);
    lxw_error writeCell(lxw_col_t column, const FieldValue& value, bool isStatus);
    lxw_error writeText(lxw_col_t column, const QString& text);
    bool failed(lxw_error error);
    bool putInPlace();
    void dropWorkbook();

    const QString m_path;
    QTemporaryFile m_partial;
    QByteArray m_libraryFolder;
    // The program's locale with the C library's numbers, in which the library writes its own.
    const locale_t m_pointNumbers;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_titleFormat = nullptr;
    lxw_format* m_priceFormat = nullptr;
    lxw_format* m_dateFormat = nullptr;
    QList<bool> m_statuses;
    lxw_row_t m_row = 0;
    QString m_error;
};
