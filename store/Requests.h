// The only operations that write the request table: insert, update and delete one request.
// Each runs one statement in the data module's transaction and commits it, which closes the
// list; each shows its own failure message through the data module's notifier and returns
// false, and the caller reopens the list in every case. A request without a status (0 to 4) is
// refused with the write failure message and nothing is written.
#pragma once

#include <QDate>
#include <QString>

class Tdm1;

// The values of the editor that a write takes, read from its controls at the moment of the
// call.
struct RequestValues {
    QString Art;
    QString Name;
    QString Who;
    QString Gde;
    QString Valuta;
    QString PriceZText;
    QString PricePText;
    QString Srok;
    QDate DateP;          // an invalid or null date is written as the date zero
    int StatusIndex = -1; // 0 to 4; with anything else the request is not written
};

bool InsertRequest(Tdm1& dm, const RequestValues& values);
bool UpdateRequest(Tdm1& dm, const RequestValues& values, qint64 currentId);
bool DeleteRequest(Tdm1& dm, qint64 currentId);
