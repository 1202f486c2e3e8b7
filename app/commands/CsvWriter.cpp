/*
 * Gathers the rows of a CSV export in memory and writes them block by block to a save file, which
 * takes the target's place only on commit. begin opens the file and notes which columns hold a
 * status; writeRow looks those notes up by position, so begin comes first and each row follows its
 * column order. commit writes the lines still gathered, without which the end of the list would be
 * lost.
 */
#include "app/commands/CsvWriter.h"

#include "app/commands/ListExport.h"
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
    // The text a "b" becomes "a ""b""". The replacement works in place, hence on a copy.
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString textNotFormula(const QString& text)
{
    const QStringView formulaStarts = u"=+-@\t\r";
    // Only the first character counts: -5 becomes '-5, while 5-3 stays. Callers apply this before
    // csvField, so that the apostrophe falls inside the quotes.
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
    // The row that crosses the limit is appended whole before the block is written, so a quarter
    // more is reserved to spare a reallocation.
    if (m_lines.capacity() < LinesWrittenAtOnce)
        m_lines.reserve(LinesWrittenAtOnce + LinesWrittenAtOnce / 4);
    for (int at = 0; at < values.size(); ++at) {
        if (at > 0)
            m_lines += char(m_separator.unicode());
        if (m_statuses[at])
            appendStatus(values[at]);
        else
            appendValue(values[at]);
    }
    m_lines += "\r\n";
    if (m_lines.size() < LinesWrittenAtOnce)
        return true;
    const bool written = writeAll(m_lines);
    // Keeps the reserved memory for the next block. The lines are dropped after a failed write
    // too; the caller learns of it from the result.
    m_lines.resize(0);
    return written;
}

// A full disk shows at the flush, before the file takes the place of the old one.
bool CsvWriter::commit()
{
    // The order matters: the old file is replaced only when the last block has been written and
    // flushed without an error.
    return writeAll(m_lines) && m_file.flush() && m_file.error() == QFileDevice::NoError &&
           m_file.commit();
}

QString CsvWriter::error() const
{
    return m_file.errorString();
}

// The value as the grid shows it.
void CsvWriter::appendValue(const FieldValue& value)
{
    if (value.isNull)
        return;
    switch (value.type) {
    case FieldType::Integer: {
        // The longest 64-bit integer, -9223372036854775808, takes 20 characters.
        char digits[24];
        const std::to_chars_result written =
            std::to_chars(digits, digits + sizeof digits, value.integer);
        m_fields.appendWritten(QByteArrayView(digits, written.ptr - digits), m_lines);
        break;
    }
    case FieldType::Float:
        m_number.resize(0);
        m_floats.append(value.real, m_number);
        m_fields.appendWritten(m_number, m_lines);
        break;
    case FieldType::Date:
        m_lines += dateField(value);
        break;
    case FieldType::Text:
        m_fields.appendText(value.text, m_lines);
        break;
    }
}

// Keyed by the Julian day, with the field already guarded and quoted. The reference points into
// the hash, so it is to be used before the next insertion.
const QByteArray& CsvWriter::dateField(const FieldValue& value)
{
    auto field = m_dates.constFind(value.date.toJulianDay());
    if (field == m_dates.cend()) {
        const QString text = textNotFormula(value.asString());
        field = m_dates.insert(value.date.toJulianDay(), csvField(text, m_separator).toUtf8());
    }
    return *field;
}

// Only a column the settings show holds the status: it is written the plain way.
void CsvWriter::appendStatus(const FieldValue& value)
{
    const QString text = statusName(value);
    m_lines += csvField(isNumber(value) ? text : textNotFormula(text), m_separator).toUtf8();
}

bool CsvWriter::writeAll(const QByteArray& bytes)
{
    // A failed write returns -1 and a partial one a smaller count, and both give false; an empty
    // block counts as written.
    return m_file.write(bytes) == bytes.size();
}
