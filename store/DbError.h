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

// A row of a result that could not be read when it was asked for, another program holding the
// file beyond the busy timeout: no value of it is at hand, not even a blank one.
class RowReadError : public DbError
{
public:
    using DbError::DbError;
};

// The log cannot be reached now (a server that does not answer); the store tries again by
// itself and tells when it answers.
class StoreUnreachable : public DbError
{
public:
    using DbError::DbError;
};
