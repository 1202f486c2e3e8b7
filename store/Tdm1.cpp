/*
 * Builds the connection, then the transaction on it, then both queries.
 */
#include "Tdm1.h"

#include "Schema.h"

Tdm1::Tdm1() : C1(QStringLiteral("./db")), T1(C1), Q1(T1), QEdit(T1)
{
    Q1.readRowsByKey(Schema::Number, Schema::RequestTable);
}
