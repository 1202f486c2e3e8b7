// The editor's three choice lists held in memory: the customers, suppliers and currencies of
// every stored request, read once on a worker thread and then kept up to date by the program's
// own writes, so that opening the editor does not run three statements over the whole table.
#pragma once

#include "store/ChoiceColumn.h"
#include "store/ChoiceList.h"
#include "store/WrittenRequest.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <optional>

struct sqlite3;

class StoredChoices
{
public:
    // Reads the three columns of every request, a slice at a time so that no lock on the file
    // is held for long; nothing when the table does not suit the lists (another collation or
    // type, a text encoding other than UTF-8) or `cancelled` is set. Throws DbError.
    static std::optional<StoredChoices> read(sqlite3* database, const std::atomic_bool& cancelled);

    // The texts "SELECT DISTINCT col FROM T1 order by col" gives, NULL left out; nothing when
    // only the statement can say.
    std::optional<QStringList> texts(ChoiceList list) const;
    // A committed write: its request's values before it leave the lists, those after join them.
    void follow(const WrittenRequest& written);

    // The column of each list.
    static QString columnOf(ChoiceList list);

private:
    StoredChoices() = default;

    std::array<ChoiceColumn, 3> m_columns;
};
