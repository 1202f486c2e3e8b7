#include "store/FilterPatterns.h"

#include "store/values/PartNumberSeparators.h"
#include "store/values/SearchKey.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString containsPattern(const QString& filterText)
{
    return u'%' + SearchKey(filterText) + u'%';
}

// A text of separators alone gives "%%", which lists every part number, as an empty text does.
QString partNumberPattern(const QString& filterText)
{
    return containsPattern(PartNumberSeparators::removedFromText(filterText));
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
