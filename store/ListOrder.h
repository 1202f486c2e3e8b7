// The order the requests are listed in: the stored order, or by one column of the list, up or
// down. Requests that compare equal keep their stored order either way.
#pragma once

#include <QString>

struct ListOrder {
    QString column; // empty: the stored order
    bool descending = false;

    bool isStored() const { return column.isEmpty(); }
    bool operator==(const ListOrder& other) const
    {
        return column == other.column && descending == other.descending;
    }
    bool operator!=(const ListOrder& other) const { return !(*this == other); }
};
