// The request store: the connection to the request file ("./db" unless another is named), its one
// transaction and the search index that answers the list when it can; or, named by a
// "postgresql://" URI, a server shared by a team (store/ServerStore.h). It lists the requests a
// filter lets through and answers the editor's choice lists; its statements stay inside it. The
// writes are in store/Requests.h.
#pragma once

#include "store/file/FileChoices.h"
#include "store/file/Connection.h"
#include "store/ListOrder.h"
#include "store/file/ListSearch.h"
#include "store/sort/ListSorter.h"
#include "store/ListedRequests.h"
#include "store/RequestFilter.h"
#include "store/file/Transaction.h"

#include <QStringList>

#include <memory>
#include <optional>

class Rows;
class Statement;

class ServerStore;

class RequestStore
{
public:
    // A file's path, or a server's libpq connection URI ("postgresql://..." or "postgres://...").
    explicit RequestStore(const QString& database = QStringLiteral("./db"));
    ~RequestStore();

    static bool isServerConnectionText(const QString& database);
    // The server, when the store is one; null for a file.
    ServerStore* server() const { return m_server.get(); }

    // Opens the file, or connects to the server. Throws DbError.
    void open();
    void close();
    bool isOpen() const;
    // Before reads of the list's rows: a file's read transaction begins; a lost connection to a
    // server is made again. Throws DbError.
    void beginReading();
    // Lets go of the file, unless a write holds it.
    void endReading();

    // The requests the filter lets through, in the order asked for; in the list statement's
    // order by default. Throws DbError, and RowReadError when a short list's row cannot be read
    // for sorting; the transaction is then left as it was.
    ListedRequests list(const RequestFilter& filter, const ListOrder& order = {});
    // The newest requests the filter lets through, at most `count`, in the stored order: the end
    // of the list, which a long table shows at once while the search index is read on a worker
    // to give the whole list; the index is then being read. Nothing for a short table, a sorted
    // list or one the index cannot give: the whole list is read then. Throws DbError.
    std::optional<ListedRequests> newestRequests(const RequestFilter& filter,
                                                 const ListOrder& order, int count);
    // Every text of the list's column in the whole table, each once, in the database's order; a
    // NULL is no text and is left out. Throws DbError.
    QStringList choiceTexts(ChoiceList list);

    Connection connection;
    Transaction transaction;
    ListSearch search;
    ListSorter sorter;
    // Once the search index is read, the choice lists are read too and answer in its place.
    FileChoices choices;

private:
    std::unique_ptr<ServerStore> m_server;

    bool isLongSearchableTable();
    std::unique_ptr<Rows> listedRows(Statement& statement, const RequestFilter& filter,
                                     const QStringList& columns, const QList<FieldType>& types);
};
