// The rows of an open result as a query reads them: how many there are and the value of any
// column of any row, however the rows are kept.
#pragma once

#include "FieldValue.h"

class Rows
{
public:
    virtual ~Rows() = default;
    virtual int count() const = 0;
    // The text of a value stays valid until the next value of another row is asked for.
    virtual FieldValue value(int row, int column) const = 0;
};
