// A kind of file the listed requests are exported to: it is given the columns, then every row's
// values in order, and puts the file at its path only when told the rows are all written.
#pragma once

#include "store/values/FieldValue.h"

#include <QList>
#include <QString>

// A column of the file: its title in the first row, the list's field it shows, and the width the
// grid gives it in pixels; the status field is written as the status's name.
struct ExportColumn {
    QString title;
    QString fieldName;
    int widthPixels = 0;
};

// One writer a file. A writer dropped before commit() leaves whatever was at the path before and
// no file of its own.
class ListFileWriter
{
public:
    virtual ~ListFileWriter() = default;

    // Begins the file under a name of its own with the titles of the columns; false when it
    // cannot be written.
    virtual bool begin(const QList<ExportColumn>& columns) = 0;
    // One row's values in the columns' order; false when it cannot be written.
    virtual bool writeRow(const QList<FieldValue>& values) = 0;
    // Ends the file and puts it in place at the path; false when that fails.
    virtual bool commit() = 0;
    // Why the last step failed, for the user.
    virtual QString error() const = 0;
};
