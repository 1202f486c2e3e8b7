// The only operations that write the request table: insert, update and delete one request; and
// the read of the stored values a copy takes over. Each write runs one statement in the request
// store's transaction and commits it; an update or delete first checks, in the same transaction,
// that the request is still stored as it was listed. Each returns what failed, if anything, and
// leaves the wording of it to the application. Asked to, each also tells what it wrote, for
// the write to be undone. A request without a status (0 to 4) is refused
// and nothing is written. Fields the user did not touch keep their stored values exactly.
#pragma once

#include "store/ListedRequest.h"
#include "store/WriteFailure.h"
#include "store/WrittenRequest.h"
#include "store/values/StoredValue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RequestStore;

// The fields of a request the editor shows.
enum class RequestField {
    PartNumber,
    Name,
    Customer,
    Supplier,
    PurchasePrice,
    Currency,
    SalePrice,
    PriceDate,
    DeliveryTerms,
    Status,
};

// The values of the editor that a write takes, read from its controls at the moment of the
// call.
struct RequestValues {
    QString partNumber;
    QString name;
    QString customer;
    QString supplier;
    QString currency;
    QString purchasePriceText;
    QString salePriceText;
    QString deliveryTerms;
    QDate priceDate;      // an invalid or null date is written as the date zero
    int statusIndex = -1; // 0 to 4; with anything else the request is not written
    // The fields the user left as they showed a stored request: an update leaves them as they
    // are stored, and a copy stores the copied request's values for them, byte for byte.
    QList<RequestField> untouched;
};

// A copy passes the copied request's stored values (readStoredValues) for its untouched fields.
// Each write that commits fills in `written` when it is given; a failed one leaves it as it was.
WriteFailure insertRequest(RequestStore& store, const RequestValues& values,
                           const StoredValues& copied = {}, WrittenRequest* written = nullptr);
// The request is the one listed; with no values listed it is written whatever it holds.
WriteFailure updateRequest(RequestStore& store, const RequestValues& values,
                           const ListedRequest& listed, WrittenRequest* written = nullptr);
WriteFailure deleteRequest(RequestStore& store, const ListedRequest& listed,
                           WrittenRequest* written = nullptr);

// The first text field, in tab order, that the write would store and the store cannot hold.
std::optional<RequestField> unstorableField(const RequestStore& store, const RequestValues& values);

// The columns of the request stored under the key, exactly as stored; empty when there is no
// such request. Throws DbError when the table cannot be read.
StoredValues readStoredValues(RequestStore& store, qint64 key, const QStringList& columns);
// The columns whose stored values a copy takes over.
QStringList copiedColumns();
