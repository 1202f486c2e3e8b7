#include "store/file/StoredRow.h"

#include "store/file/Connection.h"
#include "store/Schema.h"
#include "store/file/Statement.h"

using namespace Qt::Literals::StringLiterals;

StoredValues storedRow(const Connection& connection, qint64 key)
{
    Statement statement(connection.handle(), u"select * from %1 where %2 = :ID"_s.arg(
                                                 Schema::RequestTable, Schema::Number));
    statement.bindText(u"ID"_s, QString::number(key));
    StoredValues row;
    if (!statement.step())
        return row;
    const QStringList columns = statement.columnNames();
    for (int column = 0; column < columns.size(); ++column)
        row.insert(columns[column], StoredValue::ofColumn(statement.handle(), column));
    return row;
}
