// Small pieces the store's tests share: the values the editor hands to a write, made as a user
// fills the editor in, and the keys of a list in its order.
#pragma once

#include "store/ListedRequests.h"
#include "store/Requests.h"

#include <QList>
#include <QString>

// A new request of the part number, named "Фильтр", with the first status.
RequestValues typedRequest(const QString& partNumber);
// A request of the customer, the supplier and the currency, with the first status.
RequestValues withChoices(const QString& customer, const QString& supplier,
                          const QString& currency);
// Every field of the editor but those named, as the fields a save leaves as stored.
QList<RequestField> everyFieldBut(const QList<RequestField>& typed);
// A save of new delivery terms, every other field left as stored.
RequestValues withTermsOnly(const QString& terms);

QList<qint64> listedKeys(const ListedRequests& list);
