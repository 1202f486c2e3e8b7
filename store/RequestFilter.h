// What the list of requests is narrowed by: four texts, each found anywhere in its column in any
// letter case (the part number whatever spaces, hyphens, dots and slashes either is written
// with), and the status. The filter panel makes one; the store lists by it.
#pragma once

#include <QString>

#include <optional>

struct RequestFilter {
    QString partNumber;
    QString name;
    QString customer;
    QString supplier;
    // A status code 0 to 4; none lists every status.
    std::optional<int> status;
};
