#include "store/file/ListStatement.h"

#include "store/FilterPatterns.h"

namespace ListStatement {

namespace {

// The statement's parameters in the order of its comparisons.
const std::array<QString, 5>& parameterNames()
{
    static const std::array<QString, 5> names{u"aTXT"_s, u"nTXT"_s, u"wTXT"_s, u"gTXT"_s,
                                              u"Flag1"_s};
    return names;
}

} // namespace

void bindFilter(Statement& statement, const RequestFilter& filter)
{
    const std::array<QString, 5> texts = filterPatternTexts(filter);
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
    const QString whole = Text.chopped(Text.size() - Text.lastIndexOf(u';'));
    Statement statement(database, whole + u"order by rowid desc limit %1"_s.arg(count));
    bindFilter(statement, filter);
    return statement;
}

} // namespace ListStatement
