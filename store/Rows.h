// The rows of an open result as a query reads them: how many there are and the value of any
// column of any row, however the rows are kept.
#pragma once

#include "store/values/FieldValue.h"

class Rows
{
public:
    virtual ~Rows() = default;
    virtual int count() const = 0;
    // The text of a value stays valid until the next value of another row is asked for. Throws
    // RowReadError when the row cannot be read; a row gone from its table reads as NULLs.
    virtual FieldValue value(int row, int column) const = 0;
    // The same value for a view that paints it: it never waits for another program that holds
    // the file, and a row that cannot be read at once reads as NULLs for now.
    virtual FieldValue valueWithoutWaiting(int row, int column) const { return value(row, column); }
    // True once after a row read without waiting was left unread; asking clears it. The view
    // then asks again a little later.
    virtual bool takeRowsLeftUnread() const { return false; }
};
