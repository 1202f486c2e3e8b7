// The saves of the record commands: the write, the list read again and its cursor.
#include "app/commands/EditorSave.h"

#include "app/commands/UndoHistory.h"
#include "app/list/ListCursor.h"
#include "common/Dialogs.h"
#include "common/WriteFailureMessages.h"
#include "editor/RequestEditor.h"
#include "store/ListedRequest.h"
#include "store/RequestStore.h"
#include "store/Requests.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// A list that cannot be read just after a write is reported on its own: the write stands.
template <typename Relist> void relist(Relist relistAndPlace)
{
    try {
        relistAndPlace();
    } catch (const std::exception&) {
        Dialogs::current().message(
            QCoreApplication::translate("EditorSave", "Ошибка обновления списка!"));
    }
}

// The list is read again after every write, also a failed one, which leaves the cursor where it
// was; but for a server that cannot be reached, which lists again by itself once it answers. A
// write that committed closes the editor whatever becomes of the list, so that a further OK
// cannot repeat it.
template <typename PlaceCursor>
bool relistAfter(ListCursor& cursor, WriteFailure failure, PlaceCursor placeCursor)
{
    const bool written = writeSucceeded(failure);
    // A request another desk holds is listed as it was; the list is read again soon anyway.
    if (failure == WriteFailure::ServerUnreachable || failure == WriteFailure::LockedElsewhere)
        return false;
    relist([&] { written ? placeCursor() : cursor.relistInPlace(); });
    return written;
}

// A text the store would not keep whole is refused before anything is written; the editor stays
// open with it.
bool refuseUnstorableText(const RequestStore& store, const RequestValues& values)
{
    const std::optional<RequestField> field = unstorableField(store, values);
    if (!field)
        return false;
    Dialogs::current().message(
        RequestEditor::captionOfField(*field) +
        QCoreApplication::translate("EditorSave",
                                    ": текст содержит символ, который сервер не хранит"));
    return true;
}

} // namespace

SaveRequest saveOfNewRequest(RequestStore& store, ListCursor& cursor, UndoHistory& history,
                             const StoredValues& copied)
{
    return [&store, &cursor, &history, copied](const RequestValues& values) {
        if (refuseUnstorableText(store, values))
            return false;
        WrittenRequest written;
        const WriteFailure failure = insertRequest(store, values, copied, &written);
        history.record(written);
        return relistAfter(cursor, failure,
                           [&cursor, &written] { cursor.relistAfterAdd(written.key); });
    };
}

// Another copy of the program may have changed or deleted the edited request while the editor
// was open, or deleted it and added another under its key: none of those is overwritten.
SaveRequest saveOfEditedRequest(RequestStore& store, ListCursor& cursor, UndoHistory& history,
                                const ListedRequest& listed)
{
    return [&store, &cursor, &history, listed](const RequestValues& values) {
        if (refuseUnstorableText(store, values))
            return false;
        WrittenRequest written;
        const WriteFailure failure = updateRequest(store, values, listed, &written);
        history.record(written);
        if (failure == WriteFailure::ChangedElsewhere)
            return writeSucceeded(failure);
        return relistAfter(cursor, failure, [&cursor] { cursor.relistAfterEdit(); });
    };
}
