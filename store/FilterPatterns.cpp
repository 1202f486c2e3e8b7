#include "store/FilterPatterns.h"

#include "store/search/LikeMatching.h"
#include "store/values/PartNumberSpelling.h"
#include "store/values/SearchKey.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QChar LikeEscape = QChar::fromLatin1(LikeMatching::Escape);

bool isWildcard(QChar character)
{
    return character == u'%' || character == u'_';
}

// The filter text as LIKE compares it with the escape character: the user's % and _ stay
// wildcards, a backslash before one of them makes it match itself, and every other character is
// compared as `spelt` gives it (a backslash elsewhere is one character like any other unless
// `spelt` drops it).
template <typename Spelling> QString likeText(const QString& text, Spelling spelt)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character == LikeEscape && at + 1 < text.size() && isWildcard(text[at + 1])) {
            pattern += LikeEscape;
            pattern += text[++at];
        } else if (isWildcard(character)) {
            pattern += character;
        } else {
            const QString compared = spelt(character);
            if (compared == LikeEscape)
                pattern += LikeEscape;
            pattern += compared;
        }
    }
    return pattern;
}

QString containsPattern(const QString& filterText)
{
    return u'%' +
           likeText(SearchKey(filterText), [](QChar character) { return QString(character); }) +
           u'%';
}

// A text of separators alone gives "%%", which lists every part number, as an empty text does.
QString partNumberPattern(const QString& filterText)
{
    return u'%' + likeText(SearchKey(filterText), PartNumberSpelling::respelt) + u'%';
}

// Every status, or the one code.
QString statusPattern(std::optional<int> status)
{
    return status ? QString::number(*status) : u"%"_s;
}

} // namespace

std::array<QString, 5> filterPatternTexts(const RequestFilter& filter)
{
    return {partNumberPattern(filter.partNumber), containsPattern(filter.name),
            containsPattern(filter.customer), containsPattern(filter.supplier),
            statusPattern(filter.status)};
}

std::array<QByteArray, 5> filterPatterns(const RequestFilter& filter)
{
    const std::array<QString, 5> texts = filterPatternTexts(filter);
    std::array<QByteArray, 5> bytes;
    for (size_t index = 0; index < texts.size(); ++index)
        bytes[index] = texts[index].toUtf8();
    return bytes;
}
