/*
 * Turns a filter into the five LIKE patterns and binds them to the list statement; binding and
 * patterns() both take them from parameters(), so the two cannot differ.
 */
#include "store/RequestList.h"

#include "store/SearchKey.h"

namespace RequestList {

QString containsPattern(const QString& filterText)
{
    // The filter text goes through SearchKey() because the statement compares it with the stored
    // key columns, not with the texts.
    return u'%' + SearchKey(filterText) + u'%';
}

QString statusPattern(std::optional<int> status)
{
    // Status 2 gives "2", which has no wildcard and matches that code alone; a lone % matches any
    // status but NULL, for which LIKE is never true.
    return status ? QString::number(*status) : u"%"_s;
}

QHash<QString, QString> parameters(const RequestFilter& filter)
{
    return {{PartNumberParameter, containsPattern(filter.partNumber)},
            {NameParameter, containsPattern(filter.name)},
            {CustomerParameter, containsPattern(filter.customer)},
            {SupplierParameter, containsPattern(filter.supplier)},
            {StatusParameter, statusPattern(filter.status)}};
}

std::array<QByteArray, 5> patterns(const RequestFilter& filter)
{
    const QHash<QString, QString> bound = parameters(filter);
    return {bound[PartNumberParameter].toUtf8(), bound[NameParameter].toUtf8(),
            bound[CustomerParameter].toUtf8(), bound[SupplierParameter].toUtf8(),
            bound[StatusParameter].toUtf8()};
}

void bindFilter(::Statement& statement, const RequestFilter& filter)
{
    const QHash<QString, QString> bound = parameters(filter);
    for (auto parameter = bound.cbegin(); parameter != bound.cend(); ++parameter)
        statement.bindText(parameter.key(), parameter.value());
}

::Statement prepared(sqlite3* database, const RequestFilter& filter)
{
    ::Statement statement(database, Statement);
    bindFilter(statement, filter);
    return statement;
}

} // namespace RequestList
