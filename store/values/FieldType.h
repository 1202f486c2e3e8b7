// How a column of the request table is read back: decided by the leading word of the column's
// declared type, compared without regard to case.
#pragma once

#include <QByteArrayView>

enum class FieldType {
    Integer, // INTEGER...: a signed integer, kept whole so that no key is taken for another
    Float,   // FLOAT..., REAL..., DOUBLE...: a double
    Date,    // DATE...: a calendar date without a time of day
    Text     // VARCHAR... and everything else: the stored text
};

FieldType fieldTypeOf(QByteArrayView declaredType);
