// The request log as the program sees it, wherever it is kept: a file of this machine or a
// server shared by a team (makeRequestStore() makes the right one). It lists the requests a
// filter lets through, answers the editor's choice lists, reads one request for a command and
// begins the transaction of a write (the checked writes themselves are in store/Requests.h and
// store/UndoWrite.h); its signals tell of what happens to the log meanwhile. Nothing that uses
// it knows which kind it has.
#pragma once

#include "store/ListOrder.h"
#include "store/ListedRequests.h"
#include "store/RequestFilter.h"
#include "store/StoreRefusal.h"
#include "store/choices/ChoiceList.h"
#include "store/values/StoredValue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

class WriteTransaction;

class RequestStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the log. Throws DbError; StoreUnreachable when the log cannot be reached now, which
    // is then tried again by itself until connectionRestored().
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Around reads of the list's rows: begins what they need (a read transaction of the file, a
    // connection made again after a loss), and lets go of it. beginReading() throws DbError.
    virtual void beginReading() = 0;
    virtual void endReading() = 0;

    // The requests the filter lets through, in the order asked for: the stored order by default,
    // or by a column, its equal values in the stored order. Throws DbError, and RowReadError when
    // a short list's row cannot be read for sorting.
    virtual ListedRequests list(const RequestFilter& filter, const ListOrder& order = {}) = 0;
    // The newest requests the filter lets through, at most `count`, in the stored order: a long
    // log shows them at once while it reads its search index, and wholeListReady() tells when
    // the whole list can follow. Nothing when the whole list is to be read now. Throws DbError.
    virtual std::optional<ListedRequests> newestRequests(const RequestFilter& filter,
                                                         const ListOrder& order, int count) = 0;
    // Every text of the list's column in the whole log, each once, in the order of their bytes;
    // NULL left out. Throws DbError.
    virtual QStringList choiceTexts(ChoiceList list) = 0;

    // The columns of the request as exactValue() gives them; nothing when there is no such
    // request. Throws DbError.
    virtual std::optional<QVariantList> exactValues(qint64 key, const QStringList& columns) = 0;
    // The columns of the request exactly as stored; empty when there is none. Throws DbError.
    virtual StoredValues storedValues(qint64 key, const QStringList& columns) = 0;
    // The transaction of one write. Throws WriteRefused.
    virtual std::unique_ptr<WriteTransaction> beginWrite() = 0;
    // Whether the text can be stored as it is, every character of it.
    virtual bool holdsText(const QString& text) const = 0;

    // The file of this machine the log is kept in, for its daily backup; empty when the log is
    // kept where its own administrator backs it up.
    virtual QString backedUpFile() const = 0;
    // Whether the store is reading its search index in the background, which then answers the
    // filters; and whether it is reading anything in the background, the choice lists included.
    virtual bool isReadingSearchIndex() const = 0;
    virtual bool isReadingInBackground() const = 0;

Q_SIGNALS:
    // Another program or desk added, changed or deleted requests: the lists are to be read again.
    void changedElsewhere();
    // The log could not be reached while the program waited; it is tried again every second.
    void connectionLost();
    // The log answers again after a loss, or after it could not be reached at open().
    void connectionRestored();
    // The log refused the program for a cause that asking again at once will not mend; told
    // once per cause. Reads throw StoreRefused meanwhile, and the lists are read again.
    void refused(StoreRefusal refusal);
    // The whole list can take the place of the newest requests: the search index was read, or
    // it is known that it will not be.
    void wholeListReady();
};

// A store for the --database text: a libpq connection URI ("postgresql://..." or
// "postgres://...") names a server's log, anything else a request file's path. Not opened.
std::unique_ptr<RequestStore> makeRequestStore(const QString& database = QStringLiteral("./db"));

// Whether the --database text carries a password, which anyone on the machine can read from the
// list of processes.
bool holdsPassword(const QString& database);
