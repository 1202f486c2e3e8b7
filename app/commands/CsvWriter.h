// The listed requests written to a CSV file that spreadsheet programs open as they are: UTF-8
// with a byte-order mark, the regional decimal separator in the numbers and a field separator
// that differs from it, texts that would read as formulas kept as texts, fields quoted as
// RFC 4180 asks, lines ended by CR LF.
#pragma once

#include "app/commands/CsvBytes.h"
#include "app/commands/ListFileWriter.h"
#include "store/values/FloatTextWriter.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QSaveFile>

// ";" where the decimal separator is a comma, so that numbers stay whole; "," elsewhere.
QChar csvSeparator(const QLocale& locale = QLocale());

// The field as it stands, or in double quotes with its quotes doubled when it holds the
// separator, a quote or a line break.
QString csvField(const QString& text, QChar separator);

// The text with an apostrophe in front when it begins with a character that makes a spreadsheet
// take it for a formula ("=", "+", "-", "@", a tab or a carriage return): a request's text is
// shown as it is, never calculated.
QString textNotFormula(const QString& text);

// Writes the values as the grid shows them. Numbers are written as they read; every other value
// is kept from reading as a formula.
class CsvWriter : public ListFileWriter
{
public:
    explicit CsvWriter(const QString& path);

    bool begin(const QList<ExportColumn>& columns) override;
    bool writeRow(const QList<FieldValue>& values) override;
    bool commit() override;
    QString error() const override;

private:
    void appendValue(const FieldValue& value);
    void appendStatus(const FieldValue& value);
    const QByteArray& dateField(const FieldValue& value);
    bool writeAll(const QByteArray& bytes);

    QSaveFile m_file;
    const QChar m_separator = csvSeparator();
    QList<bool> m_statuses;
    // The rows' lines as UTF-8, written a block at a time. A million rows are written in about
    // the time SQLite takes to read them: the bytes go straight into the block, and what costs
    // most is made once per export: the locale's signs of the numbers, and the field of each
    // date, which many requests share.
    QByteArray m_lines;
    const CsvBytes m_fields{m_separator};
    const FloatTextWriter m_floats;
    QHash<qint64, QByteArray> m_dates;
    QByteArray m_number;
};
