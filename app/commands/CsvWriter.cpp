#include "app/commands/CsvWriter.h"

#include "app/commands/ListExport.h"
#include "store/values/VisibleText.h"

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

CsvWriter::CsvWriter(const QString& path) : m_file(path) {}

bool CsvWriter::begin(const QList<ExportColumn>& columns)
{
    if (!m_file.open(QIODevice::WriteOnly))
        return false;
    QStringList titles;
    for (const ExportColumn& column : columns) {
        titles.append(column.title);
        m_statuses.append(isStatusColumn(column));
    }
    return writeAll(ByteOrderMark) && writeAll(csvLine(titles, m_separator).toUtf8());
}

bool CsvWriter::writeRow(const QList<FieldValue>& values)
{
    QString line;
    for (int at = 0; at < values.size(); ++at) {
        if (at > 0)
            line += m_separator;
        const QString text = shownText(values[at], m_statuses[at]);
        line += csvField(isNumber(values[at]) ? text : textNotFormula(text), m_separator);
    }
    m_lines += (line + u"\r\n"_s).toUtf8();
    if (m_lines.size() < LinesWrittenAtOnce)
        return true;
    const bool written = writeAll(m_lines);
    m_lines.clear();
    return written;
}

// A full disk shows at the flush, before the file takes the place of the old one.
bool CsvWriter::commit()
{
    return writeAll(m_lines) && m_file.flush() && m_file.error() == QFileDevice::NoError &&
           m_file.commit();
}

QString CsvWriter::error() const
{
    return m_file.errorString();
}

// The value as the grid shows it.
QString CsvWriter::shownText(const FieldValue& value, bool isStatus)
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

bool CsvWriter::writeAll(const QByteArray& bytes)
{
    return m_file.write(bytes) == bytes.size();
}
