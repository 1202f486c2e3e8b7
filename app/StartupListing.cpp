/*
 * Tries the store first and returns early when it refuses or cannot be reached, so the list query
 * and the cursor move run only after a successful open.
 */
#include "app/StartupListing.h"

#include "app/list/RequestList.h"
#include "common/Dialogs.h"
#include "store/DbError.h"
#include "store/RequestStore.h"
#include "store/StoreRefusal.h"

#include <QCoreApplication>

void listRequestsAtStart(RequestStore& store, RequestList& list, const RequestFilter& filter)
{
    try {
        // Only these two exception types are handled here; any other passes on to the caller.
        store.open();
    } catch (const StoreRefused&) {
        // The store tells why (RequestStore::refused).
        return;
    } catch (const StoreUnreachable& error) {
        Dialogs::current().message(
            QCoreApplication::translate("StartupListing",
                                        "Нет связи с сервером базы данных. Список появится, "
                                        "когда сервер ответит.") +
            u'\r' + QString::fromUtf8(error.what()));
        return;
    }
    if (!list.listNewestFirst(filter))
        Dialogs::current().message(QCoreApplication::translate(
            "StartupListing", "Ошибка при выполнении процедуры выборки!"));
    list.cursor().moveToLastRow();
}
