#include "RequestStore.h"

#include "Schema.h"

RequestStore::RequestStore()
    : connection(QStringLiteral("./db")), transaction(connection), list(transaction),
      lookup(transaction)
{
    list.readRowsByKey(Schema::Number, Schema::RequestTable);
}
