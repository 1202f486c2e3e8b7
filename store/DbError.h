// The error the store raises for a failure of its own making, such as asking an open list for
// a column it does not have; the database library's own errors arrive as SQLite::Exception.
// Both are std::runtime_error and carry a UTF-8 text.
#pragma once

#include <QString>

#include <stdexcept>

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
