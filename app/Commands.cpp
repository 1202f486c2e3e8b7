// The record commands of the grid's context menu: add, copy and edit a request in a fresh
// editor, and delete one after a question.
#include "MainWindow.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "HandOver.h"
#include "ListedRequest.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "RequestEditor.h"
#include "RequestStore.h"
#include "Requests.h"
#include "Schema.h"
#include "WriteFailureMessages.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The column that fillComboFromQuery reads; set just before each call.
QString choiceListColumn;

// The editor of one command: created fresh, known as currentEditor while it lives, destroyed when
// the command ends, however it ends.
class EditorOfCommand
{
public:
    EditorOfCommand(RequestStore& store, QWidget* mainWindow, const QString& caption)
        : m_editor(std::make_unique<RequestEditor>(store, mainWindow))
    {
        currentEditor = m_editor.get();
        currentEditor->setWindowTitle(caption);
    }
    ~EditorOfCommand() { currentEditor = nullptr; }
    EditorOfCommand(const EditorOfCommand&) = delete;
    EditorOfCommand& operator=(const EditorOfCommand&) = delete;

private:
    std::unique_ptr<RequestEditor> m_editor;
};

// The status as the position of the editor's status button; a status the editor has no button
// for, or one that is no whole number, selects none, and the editor then asks the user to choose.
int statusIndex(const FieldValue& status)
{
    constexpr int StatusCount = 5;
    const std::optional<qint64> code = status.wholeNumber();
    return code && *code >= 0 && *code < StatusCount ? int(*code) : -1;
}

// A command acts on the request the user saw or not at all: one that another copy of the
// program has changed or deleted since it was listed is shown afresh instead.
bool stillAsListed(MainWindow& window, RequestStore& store, const ListedRequest& listed)
{
    StoredState state = StoredState::AsListed;
    try {
        state = storedStateOf(store, listed);
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка чтения данных из БД!"_s);
        return false;
    }
    if (state == StoredState::AsListed)
        return true;
    if (window.refreshList())
        Dialogs::current().message(
            u"Запрос изменён или удалён в другой копии программы; список обновлён."_s);
    return false;
}

struct ChoiceList {
    AutoCompleteCombo* combo;
    QString statement;
    QString field;
    QString failure;
};

} // namespace

// Fills a drop-down list from every row of a query; a NULL value is no text to offer and is
// left out. The text of the list's edit stays as it was.
void fillComboFromQuery(QComboBox* combo, Query& query)
{
    query.close();
    query.open();
    const QString text = combo->currentText();
    combo->clear();
    for (query.first(); !query.eof(); query.next()) {
        const FieldValue value = query.fieldByName(choiceListColumn);
        if (!value.isNull)
            combo->addItem(value.asString());
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool MainWindow::fillChoiceLists()
{
    const QList<ChoiceList> lists{
        {currentEditor->customerEdit, u"SELECT DISTINCT Who FROM T1 order by Who;"_s,
         Schema::Customer, u"Ошибка заполнения поля КТО"_s},
        {currentEditor->supplierEdit, u"SELECT DISTINCT Gde FROM T1 order by Gde;"_s,
         Schema::Supplier, u"Ошибка заполнения поля ГДЕ"_s},
        {currentEditor->currencyEdit, u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s,
         Schema::Currency, u"Ошибка заполнения поля ВАЛЮТА"_s},
    };
    for (const ChoiceList& list : lists) {
        try {
            store.lookup.close();
            store.lookup.setSql(list.statement);
            store.lookup.open();
            choiceListColumn = list.field;
            fillComboFromQuery(list.combo, store.lookup);
            store.lookup.close();
        } catch (const std::exception&) {
            Dialogs::current().message(list.failure);
            return false;
        }
    }
    return true;
}

void MainWindow::takeOverCurrentRequest(bool withStatus)
{
    const Query& list = store.list;
    currentEditor->partNumberEdit->setText(list.fieldByName(Schema::PartNumber).asString());
    currentEditor->nameEdit->setText(list.fieldByName(Schema::Name).asString());
    currentEditor->customerEdit->setEditText(list.fieldByName(Schema::Customer).asString());
    currentEditor->supplierEdit->setEditText(list.fieldByName(Schema::Supplier).asString());
    currentEditor->purchasePriceEdit->setStoredPrice(
        list.fieldByName(Schema::PurchasePrice).asFloat());
    currentEditor->currencyEdit->setEditText(list.fieldByName(Schema::Currency).asString());
    currentEditor->salePriceEdit->setStoredPrice(list.fieldByName(Schema::SalePrice).asFloat());
    currentEditor->priceDateEdit->setDate(list.fieldByName(Schema::PriceDate).asDate());
    currentEditor->deliveryTermsEdit->setStoredText(
        list.fieldByName(Schema::DeliveryTerms).asString());
    if (withStatus)
        currentEditor->statusChoice->setItemIndex(statusIndex(list.fieldByName(Schema::Status)));
}

void MainWindow::addNewRequest()
{
    editorMode = 0;
    EditorOfCommand editor(store, this, u"Добавление записи "_s);
    currentEditor->priceDateEdit->setDate(QDate::currentDate());
    if (!fillChoiceLists())
        return;
    Dialogs::current().showModal(*currentEditor);
}

void MainWindow::editCurrentRequest()
{
    editorMode = 1;
    EditorOfCommand editor(store, this, u"Редактирование записи "_s);
    const QString key = store.list.fieldByName(Schema::Number).asString();
    if (key.isEmpty()) {
        Dialogs::current().message(u"Нет записей для редактирования!"_s);
        return;
    }
    currentRequestKey = key.toLongLong();
    currentEditor->editedRequest = currentListedRequest(store.list);
    if (!stillAsListed(*this, store, currentEditor->editedRequest))
        return;
    if (!fillChoiceLists())
        return;
    takeOverCurrentRequest(true);
    Dialogs::current().showModal(*currentEditor);
}

void MainWindow::copyCurrentRequest()
{
    editorMode = 0;
    EditorOfCommand editor(store, this, u"Копирование записи "_s);
    if (!stillAsListed(*this, store, currentListedRequest(store.list)))
        return;
    if (!fillChoiceLists())
        return;
    takeOverCurrentRequest(false);
    Dialogs::current().showModal(*currentEditor);
}

void MainWindow::deleteCurrentRequest()
{
    const Query& list = store.list;
    currentRequestKey = list.fieldByName(Schema::Number).asInteger();
    const ListedRequest listed = currentListedRequest(list);
    if (!stillAsListed(*this, store, listed))
        return;
    const QString question = u"Удалить запрос "_s + list.fieldByName(Schema::Customer).asString() +
                             u" на "_s + list.fieldByName(Schema::Name).asString() + u" от "_s +
                             list.fieldByName(Schema::RequestDate).asString() + u" ?"_s;
    if (Dialogs::current().question(question)) {
        // The question may have been open for a while.
        if (!stillAsListed(*this, store, listed))
            return;
        writeSucceeded(deleteRequest(store, currentRequestKey));
    }
    try {
        store.list.close();
        store.list.open();
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка обновления списка!"_s);
    }
}
