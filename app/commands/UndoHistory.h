// The writes this program made in this session, the newest last, for undo to take back one at a
// time, back to the start of the session.
#pragma once

#include "store/WrittenRequest.h"

#include <QList>
#include <QObject>

class UndoHistory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Keeps a write to be undone; one that changed nothing has nothing to undo and is passed over.
    void record(const WrittenRequest& written);
    bool isEmpty() const { return m_writes.isEmpty(); }
    // The write undo takes back next; there must be one.
    const WrittenRequest& newest() const { return m_writes.last(); }
    void dropNewest();

Q_SIGNALS:
    // Whether there is anything left to undo, told whenever that changes.
    void undoAvailable(bool available);

private:
    QList<WrittenRequest> m_writes;
};
