#include "RequestList.h"

#include "SearchKey.h"

namespace RequestList {

QString containsPattern(const QString& filterText)
{
    return u'%' + SearchKey(filterText) + u'%';
}

QString statusPattern(int itemIndex)
{
    return itemIndex <= 0 ? u"%"_s : QString::number(itemIndex - 1);
}

} // namespace RequestList
