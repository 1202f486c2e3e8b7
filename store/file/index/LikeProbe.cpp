/*
 * Puts all the questions to the connection in one select, then compares each answer column with
 * what LikeMatching::likeMatches says of the same text and pattern. The expected answers are thus
 * computed, not written down, and a single difference or a DbError is enough for false.
 */
#include "store/file/index/LikeProbe.h"

#include "store/DbError.h"
#include "store/file/Statement.h"
#include "store/search/LikeMatching.h"

#include <QStringList>

#include <sqlite3.h>

#include <iterator>

namespace {

struct LikeQuestion {
    const char* text;
    const char* pattern;
};

// Letter case in ASCII and beyond, a two-byte letter for one wildcard, both wildcards, and the
// escape character before a wildcard and before itself.
constexpr LikeQuestion Questions[] = {
    {"A", "a"},     {"a", "A"},     {"ё", "Ё"},        {"Ё", "ё"},   {"Ж", "ж"},
    {"ё", "_"},     {"abc", "a%c"}, {"ab", "a_"},      {"ab", "b%"}, {"a%", "a\\%"},
    {"ab", "a\\%"}, {"a_", "a\\_"}, {"a\\b", "a\\\\b"}};

QString probeSql()
{
    // Question n, counted from 0, takes the parameters 2n + 1 and 2n + 2: the first uses ?1 and
    // ?2, the thirteenth ?25 and ?26. The binding loop has to number them alike.
    QStringList answers;
    for (int question = 0; question < int(std::size(Questions)); ++question)
        answers.append(QStringLiteral("?%1 like ?%2 escape '%3'")
                           .arg(2 * question + 1)
                           .arg(2 * question + 2)
                           .arg(QChar::fromLatin1(LikeMatching::Escape)));
    return QStringLiteral("select ") + answers.join(QStringLiteral(", "));
}

} // namespace

bool likeDecidesAsIndexed(sqlite3* database)
{
    try {
        Statement probe(database, probeSql());
        for (int question = 0; question < int(std::size(Questions)); ++question) {
            // The literals live as long as the program, so SQLite need not copy them.
            sqlite3_bind_text(probe.handle(), 2 * question + 1, Questions[question].text, -1,
                              SQLITE_STATIC);
            sqlite3_bind_text(probe.handle(), 2 * question + 2, Questions[question].pattern, -1,
                              SQLITE_STATIC);
        }
        if (!probe.step())
            return false;
        for (int question = 0; question < int(std::size(Questions)); ++question) {
            const bool matched = sqlite3_column_int(probe.handle(), question) != 0;
            const LikeQuestion& asked = Questions[question];
            // With case_sensitive_like on, for example, 'A' like 'a' answers 0 while likeMatches
            // says true, so the first question already settles it.
            if (matched != LikeMatching::likeMatches(asked.pattern, asked.text))
                return false;
        }
        return true;
    } catch (const DbError&) {
        return false;
    }
}
