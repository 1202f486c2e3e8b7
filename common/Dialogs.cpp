/*
 * Keeps a borrowed pointer to the installed dialogs, never deleted here; null selects the shared
 * QtDialogs.
 */
#include "common/Dialogs.h"

#include "common/QtDialogs.h"

namespace {

Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::current()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void Dialogs::install(Dialogs* dialogs)
{
    installed = dialogs;
}
