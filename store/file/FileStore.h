// The request log in a SQLite file ("./db" unless another is named): the one connection, its one
// transaction, the search index that answers the list when it can, the sorter and the editor's
// choice lists held in memory. Only the store and the file's own tests see its parts.
#pragma once

#include "store/RequestStore.h"
#include "store/file/Connection.h"
#include "store/file/FileChoices.h"
#include "store/file/Transaction.h"
#include "store/file/index/ListSearch.h"
#include "store/sort/ListSorter.h"
#include "store/sort/SortSource.h"

#include <memory>

class Rows;
class Statement;

class FileStore : public RequestStore, private SortSource
{
    Q_OBJECT

public:
    explicit FileStore(const QString& fileName = QStringLiteral("./db"), QObject* parent = nullptr);
    ~FileStore() override;

    void open() override;
    void close() override;
    bool isOpen() const override;
    void beginReading() override;
    void endReading() override;

    ListedRequests list(const RequestFilter& filter, const ListOrder& order = {}) override;
    std::optional<ListedRequests> newestRequests(const RequestFilter& filter,
                                                 const ListOrder& order, int count) override;
    QStringList choiceTexts(ChoiceList list) override;

    std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) override;
    StoredValues storedValues(qint64 key, const QStringList& columns) override;
    std::unique_ptr<WriteTransaction> beginWrite() override;
    // SQLite keeps any text whole, a NUL or half a UTF-16 pair included.
    bool holdsText(const QString&) const override { return true; }

    QString backedUpFile() const override { return m_fileName; }
    bool isReadingSearchIndex() const override { return search.isReading(); }
    bool isReadingInBackground() const override;

    Connection connection;
    Transaction transaction;
    ListSearch search;
    ListSorter sorter;
    // Once the search index is read, the choice lists are read too and answer in its place.
    FileChoices choices;

private:
    State tableState() override;
    std::optional<ColumnRanks> columnRanks(const QString& column) override;

    bool isLongSearchableTable();
    std::unique_ptr<Rows> listedRows(Statement& statement, const RequestFilter& filter,
                                     const QStringList& columns, const QList<FieldType>& types);

    QString m_fileName;
};
