/*
 * Keeps writes newest last, signalling only when the history starts or stops being empty.
 */
#include "app/commands/UndoHistory.h"

void UndoHistory::record(const WrittenRequest& written)
{
    if (written.changedNothing())
        return;
    m_writes.append(written);
    if (m_writes.size() == 1)
        Q_EMIT undoAvailable(true);
}

// The history must not be empty here.
void UndoHistory::dropNewest()
{
    m_writes.removeLast();
    if (m_writes.isEmpty())
        Q_EMIT undoAvailable(false);
}
