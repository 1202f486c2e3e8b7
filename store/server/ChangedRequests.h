// One batch of other desks' changes as the server holds the requests now, read by key in one
// statement: a row for each request still stored, with its search keys and status as the search
// index holds them and its values of the three choice columns; and the keys of those deleted.
#pragma once

#include "store/choices/RequestChoiceValues.h"
#include "store/search/IndexedRow.h"
#include "store/server/ServerConnection.h"

#include <QList>

class ChangedRequests
{
public:
    // Reads the requests of these keys. Throws ServerError.
    ChangedRequests(ServerConnection& server, QList<qint64> keys);

    // The keys the batch asked for.
    const QList<qint64>& keys() const { return m_keys; }
    // The requests still stored.
    int count() const;
    qint64 keyAt(int row) const { return m_found[size_t(row)]; }
    // Valid while the batch lives.
    IndexedRow searchedValuesAt(int row) const;
    ChoiceValues choiceValuesAt(int row) const;
    // The keys asked for that no request holds.
    const QList<qint64>& deleted() const { return m_deleted; }

    // The three choice columns quoted for a statement, in the order of the lists.
    static QString choiceColumns();

private:
    std::optional<QByteArrayView> textAt(int row, int column) const;

    QList<qint64> m_keys;
    ServerResult m_rows;
    std::vector<qint64> m_found;
    QList<qint64> m_deleted;
};
