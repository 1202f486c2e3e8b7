/*
 * Writes the listed requests as a CSV file in UTF-8, a line of titles and then a line per row.
 * exportList looks up each column's field once, turns each value into text with shownText and lets
 * csvLine quote and join the texts. Everything goes through a QSaveFile, so the target path
 * changes only at the commit, and a cancelled or failed export leaves an earlier file there as it
 * was.
 */
#include "app/ListExport.h"

#include "app/MainWindow.h"
#include "store/DbError.h"
#include "store/ListedRequests.h"
#include "store/Schema.h"

#include <QSaveFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// The UTF-8 mark at the start lets spreadsheet programs recognise the encoding, which the Cyrillic
// titles depend on.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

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

QString shownText(const ListedRequests& list, int row, int field, const QString& fieldName)
{
    // A column the list does not have gives an empty text, so the row keeps as many fields as the
    // title line.
    if (field < 0)
        return {};
    const FieldValue value = list.value(row, field);
    const QString text = fieldName == Schema::Status ? statusName(value) : value.asString();
    return isNumber(value) ? text : textNotFormula(text);
}

bool writeAll(QSaveFile& file, const QByteArray& bytes)
{
    // A short write counts as a failure as well as the -1 of an error.
    return file.write(bytes) == bytes.size();
}

ExportResult failure(const QString& error)
{
    return {ExportOutcome::Failed, error};
}

} // namespace

QChar csvSeparator(const QLocale& locale)
{
    // Where the decimal sign is a comma, a semicolon separates the fields, so that 5,50 stays in
    // one cell without quotes.
    return locale.decimalPoint() == u","_s ? u';' : u',';
}

QString csvField(const QString& text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(u'"') || text.contains(u'\r') ||
                        text.contains(u'\n');
    if (!quoted)
        return text;
    // Inner quotes are doubled before the outer ones are added: 5" pipe becomes "5"" pipe".
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString textNotFormula(const QString& text)
{
    // A text that starts with one of these could be taken for a formula by a spreadsheet, so an
    // apostrophe goes in front: =A1 becomes '=A1. An empty text is tested first, as front() needs
    // a character.
    const QStringView formulaStarts = u"=+-@\t\r";
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString statusName(const FieldValue& status)
{
    const QStringList names{MainWindow::tr("Ищу"), MainWindow::tr("Нашел"),
                            MainWindow::tr("Сообщил"), MainWindow::tr("Заказано"),
                            MainWindow::tr("Приехало")};
    // Codes 0 to 4 give a name; anything else, such as 7 or a value that is no whole number, is
    // written as its own text.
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
    for (const ExportColumn& column : columns) {
        titles.append(column.title);
        fields.append(list.column(column.fieldName));
    }
    if (!writeAll(file, ByteOrderMark) || !writeAll(file, csvLine(titles, separator).toUtf8()))
        return failure(file.errorString());
    try {
        for (int row = 0; row < list.count(); ++row) {
            // Asked before each row with its index from 0; false stops the export. An empty
            // progress function is allowed and is not called.
            if (progress && !progress(row)) {
                file.cancelWriting();
                return {ExportOutcome::Cancelled, {}};
            }
            QStringList texts;
            for (int at = 0; at < columns.size(); ++at)
                texts.append(shownText(list, row, fields[at], columns[at].fieldName));
            if (!writeAll(file, csvLine(texts, separator).toUtf8()))
                return failure(file.errorString());
        }
    } catch (const RowReadError& error) {
        // Rows that cannot be read are not written as blanks: the file does not appear.
        file.cancelWriting();
        return failure(MainWindow::tr("Ошибка чтения данных из БД!") + u'\r' +
                       QString::fromUtf8(error.what()));
    }
    // A full disk shows at the flush, before the file takes the place of the old one.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        return failure(file.errorString());
    return {};
}
