// A prepared statement that finalizes itself, with its text parameters bound by name.
#pragma once

#include "store/values/FieldType.h"
#include "store/values/StoredValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class Statement
{
public:
    // Throws DbError with the database's own message when the text does not compile.
    Statement(sqlite3* database, const QString& sql);

    // Binds a text to ":name"; a name the statement does not use is passed over.
    void bindText(const QString& name, const QString& value);
    // Binds a value exactly as it was stored.
    void bindStored(const QString& name, const StoredValue& value);

    // Steps once: true while a row is ready; throws DbError on failure.
    bool step();

    // The result's columns by their names, and how each is read by its declared type.
    QStringList columnNames() const;
    QList<FieldType> columnTypes() const;
    // A column of the current row exactly as stored.
    StoredValue storedValue(int column) const;
    // Its storage class alone.
    StoredValue::Storage storageOf(int column) const;

    sqlite3_stmt* handle() const { return m_statement.get(); }

private:
    int parameterIndex(const QString& name) const;
    void checkBound(int result) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3* m_database;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};
