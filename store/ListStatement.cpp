/*
 * Turns a filter into five LIKE patterns and prepares the list statement with them bound, either
 * whole or cut to the newest rows. Binding and the UTF-8 patterns both start from the same texts,
 * so they cannot drift apart.
 */
#include "store/ListStatement.h"

#include "store/PartNumberSeparators.h"
#include "store/SearchKey.h"

namespace ListStatement {

namespace {

// The statement's parameters in the order of its comparisons.
const std::array<QString, 5>& parameterNames()
{
    // Paired by index with the texts of patternTexts, so a change of order in one must be made in
    // the other.
    static const std::array<QString, 5> names{u"aTXT"_s, u"nTXT"_s, u"wTXT"_s, u"gTXT"_s,
                                              u"Flag1"_s};
    return names;
}

QString containsPattern(const QString& filterText)
{
    return u'%' + SearchKey(filterText) + u'%';
}

// A text of separators alone gives "%%", which lists every part number, as an empty text does.
QString partNumberPattern(const QString& filterText)
{
    // Separators go before the percent signs are added, so only the typed text is stripped.
    return containsPattern(PartNumberSeparators::removedFromText(filterText));
}

// Every status, or the one code.
QString statusPattern(std::optional<int> status)
{
    // Status 3 gives "3", which has no wildcard and so does not match 13.
    return status ? QString::number(*status) : u"%"_s;
}

std::array<QString, 5> patternTexts(const RequestFilter& filter)
{
    return {partNumberPattern(filter.partNumber), containsPattern(filter.name),
            containsPattern(filter.customer), containsPattern(filter.supplier),
            statusPattern(filter.status)};
}

} // namespace

std::array<QByteArray, 5> patterns(const RequestFilter& filter)
{
    const std::array<QString, 5> texts = patternTexts(filter);
    std::array<QByteArray, 5> bytes;
    for (size_t index = 0; index < texts.size(); ++index)
        bytes[index] = texts[index].toUtf8();
    return bytes;
}

void bindFilter(Statement& statement, const RequestFilter& filter)
{
    const std::array<QString, 5> texts = patternTexts(filter);
    for (size_t index = 0; index < texts.size(); ++index)
        statement.bindText(parameterNames()[index], texts[index]);
}

Statement prepared(sqlite3* database, const RequestFilter& filter)
{
    Statement statement(database, Text);
    bindFilter(statement, filter);
    return statement;
}

Statement preparedNewest(sqlite3* database, const RequestFilter& filter, int count)
{
    // Cuts from the last semicolon to the end, so that clauses can follow: with 100 characters and
    // the semicolon at index 97, the last 3 go. Text must contain a semicolon.
    const QString whole = Text.chopped(Text.size() - Text.lastIndexOf(u';'));
    // The limit counts rows that passed the filter, highest rowid first.
    Statement statement(database, whole + u"order by rowid desc limit %1"_s.arg(count));
    bindFilter(statement, filter);
    return statement;
}

} // namespace ListStatement
