// The record commands of the grid's context menu: add, copy and edit a request in a fresh
// editor, and delete one after a question.
#include "app/commands/RequestCommands.h"

#include "app/commands/EditorSave.h"
#include "app/commands/UndoHistory.h"
#include "app/list/ListCursor.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "common/Dialogs.h"
#include "common/WriteFailureMessages.h"
#include "editor/RequestEditor.h"
#include "store/DbError.h"
#include "store/ListedRequest.h"
#include "store/RequestStore.h"
#include "store/Requests.h"
#include "store/Schema.h"
#include "store/values/FieldValue.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The status as the position of the editor's status button; a status the editor has no button
// for, or one that is no whole number, selects none, and is kept until the user chooses one.
int statusIndex(const FieldValue& status)
{
    constexpr int StatusCount = 5;
    const std::optional<qint64> code = status.wholeNumber();
    return code && *code >= 0 && *code < StatusCount ? int(*code) : -1;
}

// A price the request does not have shows as none, not as 0.
std::optional<double> storedPrice(const FieldValue& price)
{
    if (price.isNull)
        return std::nullopt;
    return price.asFloat();
}

// What fills each drop-down list of the editor, and what the user is told when it fails.
struct ChoiceFilling {
    ChoiceField field;
    ChoiceList choices;
    QString failure;
};

} // namespace

// The request under the cursor as listed; none after saying so when it cannot be read (another
// program holds the file): a command never acts on a request it could not read.
std::optional<ListedRequest> RequestCommands::readCurrentRequest() const
{
    try {
        return m_list.requests().listedRequest(m_list.cursor().row());
    } catch (const RowReadError&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return std::nullopt;
    }
}

// A command acts on the request the user saw or not at all: one that another copy of the
// program has changed or deleted since it was listed is shown afresh instead.
bool RequestCommands::stillAsListed(const ListedRequest& listed)
{
    StoredState state = StoredState::AsListed;
    try {
        state = storedStateOf(m_store, listed);
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return false;
    }
    if (state == StoredState::AsListed)
        return true;
    showChangedElsewhere();
    return false;
}

void RequestCommands::showChangedElsewhere()
{
    if (m_list.refresh())
        Dialogs::current().message(
            tr("Запрос изменён или удалён в другой копии программы; список обновлён."));
}

bool RequestCommands::fillChoiceLists(RequestEditor& editor)
{
    const QList<ChoiceFilling> fillings{
        {ChoiceField::Customer, ChoiceList::Customers, tr("Ошибка заполнения поля КТО")},
        {ChoiceField::Supplier, ChoiceList::Suppliers, tr("Ошибка заполнения поля ГДЕ")},
        {ChoiceField::Currency, ChoiceList::Currencies, tr("Ошибка заполнения поля ВАЛЮТА")},
    };
    for (const ChoiceFilling& filling : fillings) {
        try {
            editor.offerChoices(filling.field, m_store.choiceTexts(filling.choices));
        } catch (const std::exception&) {
            Dialogs::current().message(filling.failure);
            return false;
        }
    }
    return true;
}

ShownRequest RequestCommands::currentShownRequest(bool withStatus) const
{
    const int row = m_list.cursor().row();
    const auto value = [this, row](const QString& column) {
        return m_list.requests().value(row, column);
    };
    ShownRequest request;
    request.partNumber = value(Schema::PartNumber).asString();
    request.name = value(Schema::Name).asString();
    request.customer = value(Schema::Customer).asString();
    request.supplier = value(Schema::Supplier).asString();
    request.purchasePrice = storedPrice(value(Schema::PurchasePrice));
    request.currency = value(Schema::Currency).asString();
    request.salePrice = storedPrice(value(Schema::SalePrice));
    request.priceDate = value(Schema::PriceDate).asDate();
    request.deliveryTerms = value(Schema::DeliveryTerms).asString();
    if (withStatus)
        request.statusIndex = statusIndex(value(Schema::Status));
    return request;
}

void RequestCommands::addNewRequest()
{
    RequestEditor editor(EditorMode::Add,
                         saveOfNewRequest(m_store, m_list.cursor(), *m_undoHistory), &m_window);
    editor.setPriceDate(QDate::currentDate());
    if (!fillChoiceLists(editor))
        return;
    Dialogs::current().showModal(editor);
}

void RequestCommands::editCurrentRequest()
{
    if (m_list.cursor().row() < 0) {
        Dialogs::current().message(tr("Нет записей для редактирования!"));
        return;
    }
    const std::optional<ListedRequest> listed = readCurrentRequest();
    if (!listed || !stillAsListed(*listed))
        return;
    RequestEditor editor(EditorMode::Edit,
                         saveOfEditedRequest(m_store, m_list.cursor(), *m_undoHistory, *listed),
                         &m_window);
    if (!fillChoiceLists(editor))
        return;
    editor.showRequest(currentShownRequest(true));
    Dialogs::current().showModal(editor);
}

void RequestCommands::copyCurrentRequest()
{
    const std::optional<ListedRequest> listed = readCurrentRequest();
    if (!listed || !stillAsListed(*listed))
        return;
    // What the user leaves as shown is copied exactly as the request stores it.
    StoredValues copied;
    try {
        if (!listed->values.isEmpty())
            copied = readStoredValues(m_store, listed->key, copiedColumns());
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка чтения данных из БД!"));
        return;
    }
    RequestEditor editor(EditorMode::Copy,
                         saveOfNewRequest(m_store, m_list.cursor(), *m_undoHistory, copied),
                         &m_window);
    if (!fillChoiceLists(editor))
        return;
    editor.showRequest(currentShownRequest(false));
    Dialogs::current().showModal(editor);
}

void RequestCommands::deleteCurrentRequest()
{
    const std::optional<ListedRequest> listed = readCurrentRequest();
    if (!listed || !stillAsListed(*listed))
        return;
    const RequestListModel& requests = m_list.requests();
    const int row = m_list.cursor().row();
    const QString question = tr("Удалить запрос %1 на %2 от %3 ?")
                                 .arg(requests.value(row, Schema::Customer).asString(),
                                      requests.value(row, Schema::Name).asString(),
                                      requests.value(row, Schema::RequestDate).asString());
    if (Dialogs::current().question(question)) {
        // The question may have been open for a while: the delete checks the request again.
        WrittenRequest written;
        const WriteFailure failure = deleteRequest(m_store, *listed, &written);
        if (failure == WriteFailure::ChangedElsewhere) {
            showChangedElsewhere();
            return;
        }
        m_undoHistory->record(written);
        writeSucceeded(failure);
    }
    try {
        m_list.cursor().relistAtFirstRow();
    } catch (const std::exception&) {
        Dialogs::current().message(tr("Ошибка обновления списка!"));
    }
}
