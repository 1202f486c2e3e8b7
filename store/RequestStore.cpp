/*
 * Chooses the kind of store from the database text alone: either PostgreSQL prefix, in any letter
 * case, means a server, and everything else is a file path.
 */
#include "store/RequestStore.h"

#include "store/file/FileStore.h"
#include "store/server/PasswordMasking.h"
#include "store/server/ServerStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool isServerConnectionText(const QString& database)
{
    return database.startsWith(u"postgresql://"_s, Qt::CaseInsensitive) ||
           database.startsWith(u"postgres://"_s, Qt::CaseInsensitive);
}

} // namespace

std::unique_ptr<RequestStore> makeRequestStore(const QString& database)
{
    if (isServerConnectionText(database))
        return std::make_unique<ServerStore>(database);
    return std::make_unique<FileStore>(database);
}

bool holdsPassword(const QString& database)
{
    // The prefix is tested first, so a file path is never searched for passwords.
    return isServerConnectionText(database) && !passwordsIn(database).isEmpty();
}
