// The record commands of the grid's context menu: add, copy and edit a request in a fresh
// editor, and delete one after a question.
#include "TFmMain.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "HandOver.h"
#include "ListedRequest.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "Requests.h"
#include "Schema.h"
#include "TFmEdit.h"
#include "Tdm1.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The column that FillComboFromQuery reads; set just before each call.
QString ComboField;

// The editor of one command: created fresh, known as FmEdit while it lives, destroyed when the
// command ends, however it ends.
class EditorOfCommand
{
public:
    EditorOfCommand(Tdm1& dm, QWidget* mainWindow, const QString& caption)
        : m_editor(std::make_unique<TFmEdit>(dm, mainWindow))
    {
        FmEdit = m_editor.get();
        FmEdit->setWindowTitle(caption);
    }
    ~EditorOfCommand() { FmEdit = nullptr; }
    EditorOfCommand(const EditorOfCommand&) = delete;
    EditorOfCommand& operator=(const EditorOfCommand&) = delete;

private:
    std::unique_ptr<TFmEdit> m_editor;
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
bool stillAsListed(TFmMain& window, Tdm1& dm, const ListedRequest& listed)
{
    StoredState state = StoredState::AsListed;
    try {
        state = storedStateOf(dm, listed);
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка чтения данных из БД!"_s);
        return false;
    }
    if (state == StoredState::AsListed)
        return true;
    if (window.RefreshList())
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
void FillComboFromQuery(QComboBox* combo, Query& query)
{
    query.close();
    query.open();
    const QString text = combo->currentText();
    combo->clear();
    for (query.first(); !query.eof(); query.next()) {
        const FieldValue value = query.fieldByName(ComboField);
        if (!value.isNull)
            combo->addItem(value.asString());
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool TFmMain::fillChoiceLists()
{
    const QList<ChoiceList> lists{
        {FmEdit->edWho, u"SELECT DISTINCT Who FROM T1 order by Who;"_s, Schema::Who,
         u"Ошибка заполнения поля КТО"_s},
        {FmEdit->edGde, u"SELECT DISTINCT Gde FROM T1 order by Gde;"_s, Schema::Gde,
         u"Ошибка заполнения поля ГДЕ"_s},
        {FmEdit->edValuta, u"SELECT DISTINCT Valuta FROM T1 order by Valuta;"_s, Schema::Valuta,
         u"Ошибка заполнения поля ВАЛЮТА"_s},
    };
    for (const ChoiceList& list : lists) {
        try {
            dm.QEdit.close();
            dm.QEdit.setSql(list.statement);
            dm.QEdit.open();
            ComboField = list.field;
            FillComboFromQuery(list.combo, dm.QEdit);
            dm.QEdit.close();
        } catch (const std::exception&) {
            Dialogs::current().message(list.failure);
            return false;
        }
    }
    return true;
}

void TFmMain::takeOverCurrentRequest(bool withStatus)
{
    const Query& list = dm.Q1;
    FmEdit->edArt->setText(list.fieldByName(Schema::Art).asString());
    FmEdit->edName->setText(list.fieldByName(Schema::Name).asString());
    FmEdit->edWho->setEditText(list.fieldByName(Schema::Who).asString());
    FmEdit->edGde->setEditText(list.fieldByName(Schema::Gde).asString());
    FmEdit->edPriceZ->setStoredPrice(list.fieldByName(Schema::PriceZ).asFloat());
    FmEdit->edValuta->setEditText(list.fieldByName(Schema::Valuta).asString());
    FmEdit->edPriceP->setStoredPrice(list.fieldByName(Schema::PriceP).asFloat());
    FmEdit->edDateP->setDate(list.fieldByName(Schema::DateP).asDate());
    FmEdit->edSrok->setStoredText(list.fieldByName(Schema::Srok).asString());
    if (withStatus)
        FmEdit->rbStatus->setItemIndex(statusIndex(list.fieldByName(Schema::Flag1)));
}

void TFmMain::mAddClick()
{
    EditMode = 0;
    EditorOfCommand editor(dm, this, u"Добавление записи "_s);
    FmEdit->edDateP->setDate(QDate::currentDate());
    if (!fillChoiceLists())
        return;
    Dialogs::current().showModal(*FmEdit);
}

void TFmMain::mEditClick()
{
    EditMode = 1;
    EditorOfCommand editor(dm, this, u"Редактирование записи "_s);
    const QString key = dm.Q1.fieldByName(Schema::Number).asString();
    if (key.isEmpty()) {
        Dialogs::current().message(u"Нет записей для редактирования!"_s);
        return;
    }
    CurrentID = key.toLongLong();
    FmEdit->editedRequest = currentListedRequest(dm.Q1);
    if (!stillAsListed(*this, dm, FmEdit->editedRequest))
        return;
    if (!fillChoiceLists())
        return;
    takeOverCurrentRequest(true);
    Dialogs::current().showModal(*FmEdit);
}

void TFmMain::mCopyClick()
{
    EditMode = 0;
    EditorOfCommand editor(dm, this, u"Копирование записи "_s);
    if (!stillAsListed(*this, dm, currentListedRequest(dm.Q1)))
        return;
    if (!fillChoiceLists())
        return;
    takeOverCurrentRequest(false);
    Dialogs::current().showModal(*FmEdit);
}

void TFmMain::mDelClick()
{
    const Query& list = dm.Q1;
    CurrentID = list.fieldByName(Schema::Number).asInteger();
    const ListedRequest listed = currentListedRequest(list);
    if (!stillAsListed(*this, dm, listed))
        return;
    const QString question = u"Удалить запрос "_s + list.fieldByName(Schema::Who).asString() +
                             u" на "_s + list.fieldByName(Schema::Name).asString() + u" от "_s +
                             list.fieldByName(Schema::DateZ).asString() + u" ?"_s;
    if (Dialogs::current().question(question)) {
        // The question may have been open for a while.
        if (!stillAsListed(*this, dm, listed))
            return;
        DeleteRequest(dm, CurrentID);
    }
    try {
        dm.Q1.close();
        dm.Q1.open();
    } catch (const std::exception&) {
        Dialogs::current().message(u"Ошибка обновления списка!"_s);
    }
}
