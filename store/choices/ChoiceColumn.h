// One column's stored values as the editor offers them: each distinct value with how many
// requests hold it, so that a write changes the counts of the two values it swaps instead of
// the column being read again. The texts come out as "SELECT DISTINCT col ... order by col"
// gives them under the BINARY collation: texts before blobs, each ordered by its bytes, a text
// and a blob of the same bytes both offered, NULL left out.
#pragma once

#include "store/sort/DistinctTexts.h"
#include "store/values/StoredValue.h"

#include <QStringList>

#include <optional>
#include <vector>

class ChoiceColumn
{
public:
    void add(const StoredValue& value, qint64 requests = 1) { count(value, requests); }
    void remove(const StoredValue& value) { count(value, -1); }
    // While reading: one value of the column by its storage class and its bytes (of a text or a
    // blob), without a copy of them.
    void addRead(StoredValue::Storage storage, QByteArrayView bytes);

    // The texts offered, in order; nothing while the column holds a number, whose order among
    // equal numbers of the other kind (1 and 1.0) only the statement knows.
    std::optional<QStringList> texts() const;

private:
    // The values of one storage class, each with how many requests hold it.
    struct Counted {
        DistinctTexts values;
        std::vector<qint64> counts;
        // Whether the value came to be held by some request or by none.
        bool count(QByteArrayView value, qint64 change);
        void appendHeld(std::vector<QByteArrayView>& held) const;
    };

    void count(const StoredValue& value, qint64 change);

    Counted m_texts;
    Counted m_blobs;
    qint64 m_numbers = 0;
    mutable std::optional<QStringList> m_offered;
};
