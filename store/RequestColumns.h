// The columns a write of the editor's values sets, and their new values: the same for the file
// and for a server, which differ only in the statements that write them.
#pragma once

#include "store/Requests.h"
#include "store/values/StoredValue.h"

#include <QList>
#include <QString>

#include <utility>
#include <variant>

// The columns that hold a field, the search key beside a text included.
struct FieldColumns {
    RequestField field;
    QString column;
    QString keyColumn;
};

const QList<FieldColumns>& fieldColumns();

// A column's new value: a typed text, bound as text so that the column's type decides how it is
// stored, or a value kept exactly as it was stored.
using ColumnValue = std::variant<QString, StoredValue>;
using ColumnValues = QList<std::pair<QString, ColumnValue>>;

// The columns an update writes: those of the fields the user changed.
ColumnValues changedColumns(const RequestValues& values);
// The columns an insert writes: a copy's untouched fields as the copied request stored them.
ColumnValues insertedColumns(const RequestValues& values, const StoredValues& copied);
// A request without one of the five statuses would be stored with none and never be listed
// again: it is refused, unless it keeps the status it has.
bool hasStatus(const RequestValues& values);
