// What a failed comparison of the store's answers prints: a WriteFailure or a StoredState as its
// number, where QtTest would print nothing; and both as values of a table of cases.
#pragma once

#include "store/ListedRequest.h"
#include "store/WriteFailure.h"

#include <QMetaType>
#include <QTest>

Q_DECLARE_METATYPE(WriteFailure)
Q_DECLARE_METATYPE(StoredState)

namespace QTest {
template <> inline char* toString(const WriteFailure& failure)
{
    return qstrdup(QByteArray::number(int(failure)).constData());
}
template <> inline char* toString(const StoredState& state)
{
    return qstrdup(QByteArray::number(int(state)).constData());
}
} // namespace QTest
