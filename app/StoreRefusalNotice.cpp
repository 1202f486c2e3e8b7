/*
 * Shows a message box each time the store signals a refusal, with the words storeRefusalMessage
 * gives for it.
 */
#include "app/StoreRefusalNotice.h"

#include "common/Dialogs.h"
#include "common/StoreRefusalMessages.h"
#include "store/RequestStore.h"

void showStoreRefusals(QObject& context, RequestStore& store)
{
    QObject::connect(&store, &RequestStore::refused, &context, [](StoreRefusal refusal) {
        Dialogs::current().message(storeRefusalMessage(refusal));
    });
}
