// The rows of a long result kept as their keys alone: a row's values are read from its table by
// its key when they are first asked for, and a few hundred rows are kept at a time. A million
// listed requests so cost a few megabytes, and listing them costs little beyond the database's own
// scan.
#pragma once

#include "store/ListedKeys.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

#include <QDeadlineTimer>
#include <QHash>

#include <optional>
#include <vector>

class KeyedRows : public Rows
{
public:
    // lookup selects the result's columns from the table by the key bound to ?1. rangeLookup, for
    // keys that are the table's rowids, selects them for the keys from ?1 to ?2 in key order:
    // rows asked for one after another are then read a run at a time.
    KeyedRows(Statement lookup, std::optional<Statement> rangeLookup, QList<FieldType> types,
              int keyColumn, ListedKeys keys);

    int count() const override { return m_keys.count(); }
    FieldValue value(int row, int column) const override;
    FieldValue valueWithoutWaiting(int row, int column) const override;
    bool takeRowsLeftUnread() const override;

private:
    FieldValue keyValue(int row) const;
    std::optional<int> foundInCache(int row) const;
    int cachedRow(int row) const;
    std::optional<int> cachedRowWithoutWaiting(int row) const;
    int readIntoCache(int row) const;
    int rowsToReadAhead(int row) const;
    void readOne(int row) const;
    void readRun(int row, int count) const;
    void putInCache(int row, sqlite3_stmt* found) const;

    mutable Statement m_lookup;
    mutable std::optional<Statement> m_rangeLookup;
    // The row after the last one read: a miss there is a reading in order.
    mutable int m_nextUnread = -1;
    int m_keyColumn;
    ListedKeys m_keys;
    mutable ResultRows m_cache;
    mutable QHash<int, int> m_cacheIndex;
    struct CachedRow {
        int row = -1;
        int index = -1;
    };
    mutable CachedRow m_lastFound;
    // After the file was found held, reads without waiting are not tried again until then.
    mutable QDeadlineTimer m_retryAfter;
    mutable bool m_rowsLeftUnread = false;
};
