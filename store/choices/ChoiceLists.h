// The editor's three choice lists as values: the customers, suppliers and currencies of every
// stored request, each a ChoiceColumn, as a backend reads them and the program's own writes then
// change them.
#pragma once

#include "store/WrittenRequest.h"
#include "store/choices/ChoiceColumn.h"
#include "store/choices/ChoiceList.h"

#include <QStringList>

#include <array>
#include <optional>

class ChoiceLists
{
public:
    // The texts "SELECT DISTINCT col FROM T1 order by col" gives, NULL left out; nothing when
    // only the statement can say.
    std::optional<QStringList> texts(ChoiceList list) const;
    // A committed write: its request's values before it leave the lists, those after join them.
    void follow(const WrittenRequest& written);
    // For the reading: the list's column, to which each stored value is added.
    ChoiceColumn& column(ChoiceList list) { return m_columns[size_t(list)]; }

    // The column of each list.
    static QString columnOf(ChoiceList list);

private:
    std::array<ChoiceColumn, 3> m_columns;
};
