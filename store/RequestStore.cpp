#include "RequestStore.h"

#include "Schema.h"

RequestStore::RequestStore()
    : connection(QStringLiteral("./db")), transaction(connection), search(connection),
      list(transaction), lookup(transaction)
{
    list.readRowsByKey(Schema::Number, Schema::RequestTable);
    list.answerFrom(search);
}
