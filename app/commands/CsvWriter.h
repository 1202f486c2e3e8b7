// The listed requests written to a CSV file that spreadsheet programs open as they are: UTF-8
// with a byte-order mark, the regional decimal separator in the numbers and a field separator
// that differs from it, texts that would read as formulas kept as texts, fields quoted as
// RFC 4180 asks, lines ended by CR LF.
#pragma once

#include "app/commands/ListFileWriter.h"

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
    QString shownText(const FieldValue& value, bool isStatus);
    bool writeAll(const QByteArray& bytes);

    QSaveFile m_file;
    const QChar m_separator = csvSeparator();
    QList<bool> m_statuses;
    QByteArray m_lines;
    // What costs most is made once per export: the locale of the numbers, and the text of each
    // date, which many requests share.
    const QLocale m_numbers = numberLocale();
    QHash<qint64, QString> m_dates;
};
