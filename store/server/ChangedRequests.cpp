#include "store/server/ChangedRequests.h"

#include "store/Schema.h"
#include "store/choices/ChoiceLists.h"
#include "store/search/SearchIndex.h"
#include "store/server/ServerColumns.h"
#include "store/server/ServerSearch.h"
#include "store/server/ServerValues.h"

#include <libpq-fe.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The key and the searched values as ServerSearch reads them, then the choice columns.
constexpr int FirstSearchedColumn = 1;
constexpr int FirstChoiceColumn = FirstSearchedColumn + SearchIndex::ColumnCount;
constexpr int ColumnCount = FirstChoiceColumn + int(AllChoiceLists.size());

QByteArray batchSql()
{
    return u"SELECT %1, %2 FROM %3 WHERE %4 = ANY($1::bigint[])"_s
        .arg(ServerSearch::searchedColumns(), ChangedRequests::choiceColumns(),
             ServerColumns::table(), quotedName(Schema::Number))
        .toUtf8();
}

QByteArray keyArray(const QList<qint64>& keys)
{
    QByteArray text = "{";
    for (const qint64 key : keys) {
        if (text.size() > 1)
            text.append(',');
        text.append(QByteArray::number(key));
    }
    text.append('}');
    return text;
}

} // namespace

ChangedRequests::ChangedRequests(ServerConnection& server, QList<qint64> keys)
    : m_keys(std::move(keys)), m_rows(server.execute(batchSql(), {keyArray(m_keys)}))
{
    if (PQnfields(m_rows.get()) != ColumnCount)
        throw ServerError(
            u"the changed requests came in %1 columns"_s.arg(PQnfields(m_rows.get())));
    const int rows = PQntuples(m_rows.get());
    m_found.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        m_found.push_back(serverKey(textAt(row, 0)));
    std::vector<qint64> found = m_found;
    std::sort(found.begin(), found.end());
    for (const qint64 key : m_keys) {
        if (!std::binary_search(found.cbegin(), found.cend(), key))
            m_deleted.append(key);
    }
}

int ChangedRequests::count() const
{
    return int(m_found.size());
}

std::optional<QByteArrayView> ChangedRequests::textAt(int row, int column) const
{
    if (PQgetisnull(m_rows.get(), row, column))
        return std::nullopt;
    return QByteArrayView(PQgetvalue(m_rows.get(), row, column),
                          PQgetlength(m_rows.get(), row, column));
}

IndexedRow ChangedRequests::searchedValuesAt(int row) const
{
    IndexedRow values;
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = serverLikeValue(textAt(row, FirstSearchedColumn + int(index)));
    return values;
}

ChoiceValues ChangedRequests::choiceValuesAt(int row) const
{
    ChoiceValues values;
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = textAt(row, FirstChoiceColumn + int(index));
    return values;
}

QString ChangedRequests::choiceColumns()
{
    QStringList columns;
    for (ChoiceList list : AllChoiceLists)
        columns.append(quotedName(ChoiceLists::columnOf(list)));
    return columns.join(u", "_s);
}
