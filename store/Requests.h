// The only operations that write the request table: insert, update and delete one request.
// Each runs one statement in the request store's transaction and commits it, which closes the
// list; each shows its own failure message through the request store's notifier and returns
// false, and the caller reopens the list in every case. A request without a status (0 to 4) is
// refused with the write failure message and nothing is written.
#pragma once

#include <QDate>
#include <QString>

class RequestStore;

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
};

bool insertRequest(RequestStore& store, const RequestValues& values);
bool updateRequest(RequestStore& store, const RequestValues& values, qint64 currentId);
bool deleteRequest(RequestStore& store, qint64 currentId);
