#include "app/commands/ListExport.h"

#include "app/MainWindow.h"
#include "store/DbError.h"
#include "store/ListedRequests.h"
#include "store/Schema.h"
#include "store/values/VisibleText.h"

#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// Lines are gathered into blocks of about this many bytes before they are written.
constexpr qsizetype LinesWrittenAtOnce = 64 * 1024;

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

// The texts of the values as the grid shows them, with what costs most made once per export: the
// locale of the numbers, and the text of each date, which many requests share.
class ShownTexts
{
public:
    QString of(const FieldValue& value, bool isStatus)
    {
        if (isStatus)
            return statusName(value);
        if (value.isNull)
            return {};
        if (value.type == FieldType::Float)
            return floatText(value.real, m_numbers);
        if (value.type != FieldType::Date)
            return visibleText(value.asString());
        auto date = m_dates.find(value.date.toJulianDay());
        if (date == m_dates.end())
            date = m_dates.insert(value.date.toJulianDay(), value.asString());
        return *date;
    }

private:
    const QLocale m_numbers = numberLocale();
    QHash<qint64, QString> m_dates;
};

// One row of the file, its line end included.
QString csvRow(const ListedRequests& list, int row, const QList<int>& fields,
               const QList<bool>& statuses, ShownTexts& shown, QChar separator)
{
    QString line;
    for (int at = 0; at < fields.size(); ++at) {
        if (at > 0)
            line += separator;
        if (fields[at] < 0)
            continue;
        const FieldValue value = list.value(row, fields[at]);
        const QString text = shown.of(value, statuses[at]);
        line += csvField(isNumber(value) ? text : textNotFormula(text), separator);
    }
    return line + u"\r\n"_s;
}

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
    QList<int> fields;
    QList<bool> statuses;
    for (const ExportColumn& column : columns) {
        titles.append(column.title);
        fields.append(list.column(column.fieldName));
        statuses.append(column.fieldName == Schema::Status);
    }
    if (!writeAll(file, ByteOrderMark) || !writeAll(file, csvLine(titles, separator).toUtf8()))
        return failure(file.errorString());
    ShownTexts shown;
    QByteArray lines;
    try {
        for (int row = 0; row < list.count(); ++row) {
            if (progress && !progress(row)) {
                file.cancelWriting();
                return {ExportOutcome::Cancelled, {}};
            }
            lines += csvRow(list, row, fields, statuses, shown, separator).toUtf8();
            if (lines.size() >= LinesWrittenAtOnce) {
                if (!writeAll(file, lines))
                    return failure(file.errorString());
                lines.clear();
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
