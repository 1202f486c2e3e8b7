// Undo: takes back the newest write of the session that is left, and shows the list with the
// cursor on the request it concerned.
#include "app/commands/RequestCommands.h"

#include "app/commands/UndoHistory.h"
#include "app/list/ListCursor.h"
#include "app/list/RequestList.h"
#include "common/Dialogs.h"
#include "common/WriteFailureMessages.h"
#include "store/UndoWrite.h"

#include <exception>

// A write that another copy of the program has overwritten since can never be undone: it leaves
// the history, so that the writes before it can still be. A write that failed, the file being
// held, stays for the user to try again.
void RequestCommands::undoLastWrite()
{
    if (m_undoHistory->isEmpty())
        return;
    const WrittenRequest written = m_undoHistory->newest();
    const WriteFailure failure = undoWrite(m_store, written);
    if (failure == WriteFailure::ChangedElsewhere) {
        m_undoHistory->dropNewest();
        Dialogs::current().message(
            tr("Отмена невозможна: запрос изменён или удалён в другой копии программы."));
        m_list.refresh();
        return;
    }
    if (!writeSucceeded(failure))
        return;
    m_undoHistory->dropNewest();
    try {
        m_list.cursor().relistOnRequest(written.key);
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка обновления списка!"));
    }
}
