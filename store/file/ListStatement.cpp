/*
 * Builds the list's filter query and prepares it with the filter bound, for the whole table or for
 * its newest rows. Pattern texts and parameter names are paired by position, so a change to the
 * order of one must be made in the other.
 */
#include "store/file/ListStatement.h"

#include "store/FilterPatterns.h"
#include "store/search/LikeMatching.h"
#include "store/values/PartNumberSpelling.h"

namespace ListStatement {

namespace {

// The statement's parameters in the order of its comparisons.
const std::array<QString, 5>& parameterNames()
{
    static const std::array<QString, 5> names{u"aTXT"_s, u"nTXT"_s, u"wTXT"_s, u"gTXT"_s,
                                              u"Flag1"_s};
    return names;
}

// A text as an SQL string literal; none of the respelt characters is a quote.
QString literal(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString respeltPartNumberKey()
{
    QString expression = u"ArtInd"_s;
    for (const PartNumberSpelling::Respelling& respelling : PartNumberSpelling::Respellings) {
        const QString to =
            respelling.to != 0 ? QString(QChar::fromLatin1(respelling.to)) : QString();
        // Each turn wraps the previous expression, so later respellings work on text already
        // respelt. For a to b, then c to nothing: replace(replace(ArtInd,'a','b'),'c','').
        expression = u"replace(%1,%2,%3)"_s.arg(
            expression, literal(QString(QChar(respelling.from))), literal(to));
    }
    return expression;
}

} // namespace

QString text()
{
    const QString escape =
        u" ESCAPE "_s + literal(QString(QChar::fromLatin1(LikeMatching::Escape)));
    // A part-number pattern of '%%' would match any text, so the first branch spares the nested
    // replaces. It still asks for a value, because LIKE does not match NULL either.
    return u"Select Number,Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
           u"DateP,DateZ,Flag1 from T1 where (:aTXT = '%%' and ArtInd is not null or "_s +
           respeltPartNumberKey() + u" LIKE :aTXT"_s + escape + u") and NameInd LIKE :nTXT"_s +
           escape + u" and WhoInd LIKE :wTXT"_s + escape + u" and GdeInd LIKE :gTXT"_s + escape +
           u" and Flag1 LIKE :Flag1 ;"_s;
}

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
    // Cuts the text from its last semicolon on, so that the order and limit can follow; the space
    // before the semicolon stays as the separator.
    const QString whole = Text.chopped(Text.size() - Text.lastIndexOf(u';'));
    Statement statement(database, whole + u"order by rowid desc limit %1"_s.arg(count));
    bindFilter(statement, filter);
    return statement;
}

} // namespace ListStatement
