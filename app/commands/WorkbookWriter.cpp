#include "app/commands/WorkbookWriter.h"

#include "app/commands/ListExport.h"
#include "store/values/VisibleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// Excel keeps no more characters than this in a cell.
constexpr qsizetype CellTextLimit = 32767;
// The grid's pixels a character of the sheet's width stands for, in Excel's default font.
constexpr double PixelsPerCharacter = 7.0;

// A text the user reads, in the translation context of this writer.
QString tr(const char* text)
{
    return QCoreApplication::translate("WorkbookWriter", text);
}

// The text as far as a cell holds it, never cut inside a character of two UTF-16 units.
QString cellText(const QString& text)
{
    if (text.size() <= CellTextLimit)
        return text;
    const bool splitsPair = text[CellTextLimit - 1].isHighSurrogate();
    return text.left(splitsPair ? CellTextLimit - 1 : CellTextLimit);
}

// The library's error as the user reads it: what went wrong with the file, not with the library.
QString reasonOf(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return tr("Не хватает памяти.");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return tr("Не удаётся записать временный файл в папку %1: возможно, на диске нет места.")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    case LXW_ERROR_CREATING_XLSX_FILE:
        return tr("Файл не создаётся: нет прав на запись в папку.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
        return tr("Файл не записан до конца: возможно, на диске нет места.");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return tr("В листе Excel помещается не больше 1 048 575 запросов.");
    default:
        return tr("Ошибка записи книги Excel (%1).").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

// Why no file can be written at the path, found before any is begun; empty when one can.
QString reasonNotWritable(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir())
        return tr("Это папка, а не файл.");
    if (!folder.isDir())
        return tr("Папки %1 нет.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return tr("Нет прав на запись в папку %1.")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

// A new file is readable by everyone, as the CSV file is; a replaced one keeps its permissions.
QFileDevice::Permissions permissionsFor(const QString& path)
{
    if (QFileInfo::exists(path))
        return QFile::permissions(path);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

// The library writes its numbers (values, column widths) with the C library's printf, which
// follows the regional locale QCoreApplication set: under a decimal comma the workbook would hold
// "1234,5" and not open. While a guard lives, this thread writes numbers with a point.
class PointNumbers
{
public:
    explicit PointNumbers(locale_t numbers) : m_previous(uselocale(numbers)) {}
    PointNumbers(const PointNumbers&) = delete;
    PointNumbers& operator=(const PointNumbers&) = delete;
    ~PointNumbers() { uselocale(m_previous); }

private:
    const locale_t m_previous;
};

// The thread's locale with the numbers of the C locale; (locale_t)0 when it cannot be made, which
// leaves the locale as it is.
locale_t pointNumbersLocale()
{
    const locale_t current = duplocale(uselocale(locale_t(0)));
    if (current == locale_t(0))
        return locale_t(0);
    const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", current);
    if (numbers == locale_t(0))
        freelocale(current);
    return numbers;
}

} // namespace

WorkbookWriter::WorkbookWriter(const QString& path)
    : m_path(path), m_partial(path + u".XXXXXX"_s),
      m_libraryFolder(QFile::encodeName(QDir::tempPath())), m_pointNumbers(pointNumbersLocale())
{
}

// A workbook not committed is dropped without being written; its file under the temporary name
// goes with m_partial. The library closes the rows' temporary file only when it writes the
// workbook: left open, its disk space would stay taken until the program ends.
WorkbookWriter::~WorkbookWriter()
{
    if (m_workbook)
        dropWorkbook();
    if (m_pointNumbers != locale_t(0))
        freelocale(m_pointNumbers);
}

void WorkbookWriter::dropWorkbook()
{
    if (m_sheet && m_sheet->optimize_tmpfile) {
        std::fclose(m_sheet->optimize_tmpfile);
        m_sheet->optimize_tmpfile = nullptr;
    }
    lxw_workbook_free(m_workbook);
}

bool WorkbookWriter::begin(const QList<ExportColumn>& columns)
{
    m_error = reasonNotWritable(m_path);
    if (!m_error.isEmpty())
        return false;
    if (!m_partial.open()) {
        m_error = m_partial.errorString();
        return false;
    }
    m_partial.close();
    if (!createWorkbook())
        return false;
    addFormats();
    writeTitles(columns);
    return true;
}

bool WorkbookWriter::createWorkbook()
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_libraryFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_partial.fileName()).constData(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, tr("Запросы").toUtf8().constData());
    if (m_sheet)
        return true;
    m_error = reasonOf(m_workbook ? LXW_ERROR_CREATING_TMPFILE : LXW_ERROR_MEMORY_MALLOC_FAILED);
    return false;
}

void WorkbookWriter::addFormats()
{
    m_titleFormat = workbook_add_format(m_workbook);
    format_set_bold(m_titleFormat);
    m_priceFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_priceFormat, "0.00");
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, "dd.mm.yyyy");
}

void WorkbookWriter::writeTitles(const QList<ExportColumn>& columns)
{
    const PointNumbers numbers(m_pointNumbers);
    for (lxw_col_t at = 0; at < lxw_col_t(columns.size()); ++at) {
        const ExportColumn& column = columns[at];
        m_statuses.append(isStatusColumn(column));
        if (column.widthPixels > 0)
            worksheet_set_column(m_sheet, at, at, column.widthPixels / PixelsPerCharacter, nullptr);
        worksheet_write_string(m_sheet, 0, at, cellText(column.title).toUtf8().constData(),
                               m_titleFormat);
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    m_row = 1;
}

bool WorkbookWriter::writeRow(const QList<FieldValue>& values)
{
    const PointNumbers numbers(m_pointNumbers);
    for (lxw_col_t at = 0; at < lxw_col_t(values.size()); ++at) {
        if (const lxw_error error = writeCell(at, values[at], m_statuses[at]))
            return failed(error);
    }
    ++m_row;
    return true;
}

// No value makes no cell; a text is written exactly as the grid shows it, never as a number.
lxw_error WorkbookWriter::writeCell(lxw_col_t column, const FieldValue& value, bool isStatus)
{
    if (isStatus)
        return writeText(column, statusName(value));
    if (value.isNull)
        return LXW_NO_ERROR;
    switch (value.type) {
    case FieldType::Integer:
        return worksheet_write_number(m_sheet, m_row, column, double(value.integer), nullptr);
    case FieldType::Float:
        return worksheet_write_number(m_sheet, m_row, column, value.real, m_priceFormat);
    case FieldType::Date: {
        lxw_datetime date{value.date.year(), value.date.month(), value.date.day(), 0, 0, 0};
        return worksheet_write_datetime(m_sheet, m_row, column, &date, m_dateFormat);
    }
    case FieldType::Text:
        break;
    }
    return writeText(column, visibleText(value.asString()));
}

// The library takes UTF-8 only: a stored text that is not is read as the grid shows it.
lxw_error WorkbookWriter::writeText(lxw_col_t column, const QString& text)
{
    return worksheet_write_string(m_sheet, m_row, column, cellText(text).toUtf8().constData(),
                                  nullptr);
}

bool WorkbookWriter::commit()
{
    const PointNumbers numbers(m_pointNumbers);
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (closed != LXW_NO_ERROR)
        return failed(closed);
    return putInPlace();
}

// The whole workbook takes the place of what was at the path in one step.
bool WorkbookWriter::putInPlace()
{
    const QString partial = m_partial.fileName();
    QFile::setPermissions(partial, permissionsFor(m_path));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial).constData(),
                            QFile::encodeName(m_path).constData(), error);
    if (error) {
        m_error = tr("Файл не заменяется: %1.").arg(QString::fromLocal8Bit(error.message()));
        return false;
    }
    m_partial.setAutoRemove(false);
    return true;
}

bool WorkbookWriter::failed(lxw_error error)
{
    m_error = reasonOf(error);
    return false;
}

QString WorkbookWriter::error() const
{
    return m_error;
}
