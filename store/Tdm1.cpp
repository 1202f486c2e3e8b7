#include "Tdm1.h"

Tdm1::Tdm1() : C1(QStringLiteral("./db")), T1(C1), Q1(T1), QEdit(T1)
{
    Q1.readRowsByKey(QStringLiteral("Number"), QStringLiteral("T1"));
}
