#include "Tdm1.h"

Tdm1::Tdm1() : C1(QStringLiteral("./db")), T1(C1), Q1(T1), QEdit(T1) {}
