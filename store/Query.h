// A query of the request store: a statement text with named text parameters, run in the
// transaction, whose result rows stay readable through a cursor until the query is closed.
#pragma once

#include "store/FieldValue.h"
#include "store/Rows.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

class ListSearch;
class Statement;
class Transaction;

class Query : public QObject
{
    Q_OBJECT

public:
    explicit Query(Transaction& transaction, QObject* parent = nullptr);
    ~Query() override;

    // Closes the query and replaces its statement; the parameters are cleared.
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }
    // Binds ":name" to a text when the query runs; a parameter never set stays NULL.
    void setParam(const QString& name, const QString& value);

    // From now on a result that has the key column keeps only its keys and reads each row's
    // values from the table by its key when they are asked for.
    void readRowsByKey(const QString& keyField, const QString& table);
    // From now on the search answers the statements it knows instead of SQLite stepping them,
    // with the same rows; it needs the rows kept by their keys.
    void answerFrom(ListSearch& search) { m_search = &search; }

    // Runs the statement in the transaction and puts the cursor on the first row. Throws
    // DbError with the database's own message; the query then stays closed.
    void open();
    // Runs a statement that returns no rows.
    void execSql();
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return m_open ? m_rows->count() : 0; }
    bool isEmpty() const { return recordCount() == 0; }
    // Position of the cursor counted from 1; 0 when there is no current row.
    int recNo() const { return m_recNo; }
    void moveTo(int recNo);
    void first() { moveTo(1); }
    void last() { moveTo(recordCount()); }
    void next();
    // True when the cursor has stepped past the last row, or the result is empty.
    bool eof() const { return m_eof; }

    // The value of a column of the current row; an empty result gives a NULL value. Throws
    // DbError when the query is closed or has no such column, and RowReadError (a DbError) when
    // the row cannot be read, another program holding the file beyond the busy timeout.
    FieldValue fieldByName(const QString& name) const;
    // A value of any row (from 0), for views that show rows without moving the cursor; throws
    // RowReadError as fieldByName does.
    FieldValue value(int row, int column) const { return m_rows->value(row, column); }
    // The same for painting: never waits for another program that holds the file; a row that
    // cannot be read at once reads as NULLs until takeRowsLeftUnread() has said so.
    FieldValue valueWithoutWaiting(int row, int column) const
    {
        return m_rows->valueWithoutWaiting(row, column);
    }
    bool takeRowsLeftUnread() const { return m_rows->takeRowsLeftUnread(); }
    int fieldIndex(const QString& name) const { return m_fieldNames.indexOf(name); }
    const QStringList& fieldNames() const { return m_fieldNames; }

Q_SIGNALS:
    void aboutToReset();
    void reset();
    void cursorMoved();

private:
    void setCursor(int recNo, bool eof);
    std::unique_ptr<Rows> readRows(Statement& statement, const QStringList& names,
                                   const QList<FieldType>& types) const;

    Transaction& m_transaction;
    QString m_sql;
    QHash<QString, QString> m_params;
    bool m_open = false;
    QString m_keyField;
    QString m_keyTable;
    ListSearch* m_search = nullptr;
    QStringList m_fieldNames;
    std::unique_ptr<Rows> m_rows;
    int m_recNo = 0;
    bool m_eof = true;
};
