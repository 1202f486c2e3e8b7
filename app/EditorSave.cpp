// The saves of the record commands: the write, the reopened list and its cursor.
#include "app/EditorSave.h"

#include "common/Dialogs.h"
#include "common/WriteFailureMessages.h"
#include "store/ListedRequest.h"
#include "store/RequestStore.h"
#include "store/Requests.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString changedElsewhere()
{
    return QCoreApplication::translate(
        "EditorSave", "Запрос изменён или удалён в другой копии программы; изменения не записаны.");
}

// Another copy of the program may have changed or deleted the edited request while the editor
// was open, or deleted it and added another under its key: none of those is overwritten.
bool mayWriteOver(RequestStore& store, const ListedRequest& edited)
{
    try {
        if (storedStateOf(store, edited) == StoredState::AsListed)
            return true;
        Dialogs::current().message(changedElsewhere());
    } catch (const std::exception&) {
        Dialogs::current().message(
            QCoreApplication::translate("EditorSave", "Ошибка записи данных в БД!"));
    }
    return false;
}

// A request deleted elsewhere just after it was read again above leaves the update nothing to
// change: the edit is not saved, and the user is told so.
bool updateEditedRequest(RequestStore& store, const RequestValues& values, qint64 key)
{
    if (changesNothing(values))
        return true;
    if (!writeSucceeded(updateRequest(store, values, key)))
        return false;
    if (store.connection.changedRows() > 0)
        return true;
    Dialogs::current().message(changedElsewhere());
    return false;
}

// A list that cannot be read just after a write is reported on its own: the write stands.
void reopenList(Query& list)
{
    try {
        list.close();
        list.open();
    } catch (const std::exception&) {
        Dialogs::current().message(
            QCoreApplication::translate("EditorSave", "Ошибка обновления списка!"));
    }
}

// The list is reopened after every write, since a failed commit has closed it too; a failed
// write leaves the cursor where it was. A write that committed closes the editor whatever
// becomes of the list, so that a further OK cannot repeat it.
template <typename Write, typename PlaceCursor>
bool writeAndReopen(RequestStore& store, Write write, PlaceCursor placeCursor)
{
    Query& list = store.list;
    const int rowsBefore = list.recordCount();
    const int rowBefore = list.recNo();
    const bool written = write();
    reopenList(list);
    if (!written) {
        list.moveTo(rowBefore);
        return false;
    }
    placeCursor(list, rowsBefore, rowBefore);
    return true;
}

} // namespace

SaveRequest saveOfNewRequest(RequestStore& store, const StoredValues& copied)
{
    return [&store, copied](const RequestValues& values) {
        return writeAndReopen(
            store, [&] { return writeSucceeded(insertRequest(store, values, copied)); },
            [](Query& list, int, int) { list.last(); });
    };
}

SaveRequest saveOfEditedRequest(RequestStore& store, qint64 key, const ListedRequest& listed)
{
    return [&store, key, listed](const RequestValues& values) {
        if (!mayWriteOver(store, listed))
            return false;
        return writeAndReopen(
            store, [&] { return updateEditedRequest(store, values, key); },
            [](Query& list, int rowsBefore, int rowBefore) {
                if (!list.isEmpty())
                    list.moveTo(list.recordCount() == rowsBefore ? rowBefore
                                                                 : std::max(rowBefore - 1, 1));
            });
    };
}
