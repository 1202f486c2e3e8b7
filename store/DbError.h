// The error the store raises for every failure: the database's own message, or its own text
// for a request it cannot serve, such as a column the list does not have.
#pragma once

#include <QString>

#include <stdexcept>

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
