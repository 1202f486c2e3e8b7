// The editor's three choice lists as values: the customers, suppliers and currencies of every
// stored request, each a ChoiceColumn, as a backend reads them and the program's own writes then
// change them. Lists that know each request's values by its key follow a change told by key too.
#pragma once

#include "store/WrittenRequest.h"
#include "store/choices/ChoiceColumn.h"
#include "store/choices/ChoiceList.h"
#include "store/choices/RequestChoiceValues.h"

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

    // Empty lists that know each request's values by its key.
    static ChoiceLists knowingEachRequest();
    // While reading such lists: one request's values, held by the lists and known by its key.
    void addRequest(qint64 key, const ChoiceValues& values);
    // Ends such a reading.
    void finishReading();
    // Lists that know each request's values: the request of that key now holds `values`, or was
    // deleted; the values it held leave the lists and these join them.
    void followRequest(qint64 key, const std::optional<ChoiceValues>& values);

    // The column of each list.
    static QString columnOf(ChoiceList list);

private:
    void remember(const WrittenRequest& written);

    std::array<ChoiceColumn, 3> m_columns;
    std::optional<RequestChoiceValues> m_requests;
};
