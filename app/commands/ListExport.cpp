#include "app/commands/ListExport.h"

#include "app/MainWindow.h"
#include "app/commands/CsvBytes.h"
#include "store/DbError.h"
#include "store/ListedRequests.h"
#include "store/Schema.h"
#include "store/values/FloatTextWriter.h"

#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// Lines are gathered into blocks of about this many bytes before they are written.
constexpr qsizetype LinesWrittenAtOnce = 1 << 20;

QString csvLine(const QStringList& texts, QChar separator)
{
    QStringList fields;
    for (const QString& text : texts)
        fields.append(csvField(text, separator));
    return fields.join(separator) + u"\r\n"_s;
}

// A number is written by the program itself, and "-5,50" is a price, not a formula.
bool isNumber(const FieldValue& value)
{
    return value.type == FieldType::Integer || value.type == FieldType::Float;
}

// The rows' lines as UTF-8, each value as the grid shows it. A million rows are written in about
// the time SQLite takes to read them: the bytes go straight into the block, and what costs most is
// made once per export: the locale's signs of the numbers, and the field of each date, which many
// requests share.
class CsvRows
{
public:
    CsvRows(const ListedRequests& list, const QList<ExportColumn>& columns, QChar separator)
        : m_list(list), m_separator(separator), m_fields(separator)
    {
        for (const ExportColumn& column : columns) {
            m_columns.append(list.column(column.fieldName));
            m_statuses.append(column.fieldName == Schema::Status);
        }
    }

    // One row of the file, its line end included.
    void append(int row, QByteArray& out)
    {
        for (int at = 0; at < m_columns.size(); ++at) {
            if (at > 0)
                out += char(m_separator.unicode());
            if (m_columns[at] < 0)
                continue;
            const FieldValue value = m_list.value(row, m_columns[at]);
            if (m_statuses[at])
                appendStatus(value, out);
            else
                appendValue(value, out);
        }
        out += "\r\n";
    }

private:
    void appendValue(const FieldValue& value, QByteArray& out)
    {
        if (value.isNull)
            return;
        switch (value.type) {
        case FieldType::Integer: {
            char digits[24];
            const std::to_chars_result written =
                std::to_chars(digits, digits + sizeof digits, value.integer);
            m_fields.appendWritten(QByteArrayView(digits, written.ptr - digits), out);
            break;
        }
        case FieldType::Float:
            m_number.resize(0);
            m_floats.append(value.real, m_number);
            m_fields.appendWritten(m_number, out);
            break;
        case FieldType::Date:
            out += dateField(value);
            break;
        case FieldType::Text:
            m_fields.appendText(value.text, out);
            break;
        }
    }

    const QByteArray& dateField(const FieldValue& value)
    {
        auto field = m_dates.constFind(value.date.toJulianDay());
        if (field == m_dates.cend()) {
            const QString text = textNotFormula(value.asString());
            field = m_dates.insert(value.date.toJulianDay(), csvField(text, m_separator).toUtf8());
        }
        return *field;
    }

    // Only a column the settings show holds the status: it is written the plain way.
    void appendStatus(const FieldValue& value, QByteArray& out) const
    {
        const QString text = statusName(value);
        out += csvField(isNumber(value) ? text : textNotFormula(text), m_separator).toUtf8();
    }

    const ListedRequests& m_list;
    const QChar m_separator;
    const CsvBytes m_fields;
    const FloatTextWriter m_floats;
    QList<int> m_columns;
    QList<bool> m_statuses;
    QHash<qint64, QByteArray> m_dates;
    QByteArray m_number;
};

bool writeAll(QSaveFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size();
}

ExportResult failure(const QString& error)
{
    return {ExportOutcome::Failed, error};
}

} // namespace

QChar csvSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == u","_s ? u';' : u',';
}

QString csvField(const QString& text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(u'"') || text.contains(u'\r') ||
                        text.contains(u'\n');
    if (!quoted)
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString textNotFormula(const QString& text)
{
    const QStringView formulaStarts = u"=+-@\t\r";
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString statusName(const FieldValue& status)
{
    const QStringList names{MainWindow::tr("Ищу"), MainWindow::tr("Нашел"),
                            MainWindow::tr("Сообщил"), MainWindow::tr("Заказано"),
                            MainWindow::tr("Приехало")};
    const std::optional<qint64> code = status.wholeNumber();
    return code && *code >= 0 && *code < names.size() ? names[int(*code)] : status.asString();
}

ExportResult exportList(const ListedRequests& list, const QList<ExportColumn>& columns,
                        const QString& path, const ExportProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    const QChar separator = csvSeparator();
    QStringList titles;
    for (const ExportColumn& column : columns)
        titles.append(column.title);
    if (!writeAll(file, ByteOrderMark) || !writeAll(file, csvLine(titles, separator).toUtf8()))
        return failure(file.errorString());
    CsvRows rows(list, columns, separator);
    QByteArray lines;
    lines.reserve(LinesWrittenAtOnce + LinesWrittenAtOnce / 4);
    try {
        for (int row = 0; row < list.count(); ++row) {
            if (progress && !progress(row)) {
                file.cancelWriting();
                return {ExportOutcome::Cancelled, {}};
            }
            rows.append(row, lines);
            if (lines.size() >= LinesWrittenAtOnce) {
                if (!writeAll(file, lines))
                    return failure(file.errorString());
                lines.resize(0);
            }
        }
    } catch (const RowReadError& error) {
        // Rows that cannot be read are not written as blanks: the file does not appear.
        file.cancelWriting();
        return failure(MainWindow::tr("Ошибка чтения данных из БД!") + u'\r' +
                       QString::fromUtf8(error.what()));
    }
    // A full disk shows at the flush, before the file takes the place of the old one.
    if (!writeAll(file, lines) || !file.flush() || file.error() != QFileDevice::NoError ||
        !file.commit())
        return failure(file.errorString());
    return {};
}
