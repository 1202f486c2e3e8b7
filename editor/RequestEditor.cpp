// The request editor's construction and layout.
#include "editor/RequestEditor.h"

#include "common/DesignFont.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"
#include "common/RadioGroup.h"
#include "editor/AutoCompleteCombo.h"
#include "editor/DateField.h"
#include "editor/PriceSpinBox.h"
#include "editor/RequestEditorDesign.h"
#include "editor/TermsEdit.h"
#include "store/Requests.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

using namespace RequestEditorDesign;

namespace {

// A caption at the top of its designed height, so that its field is where the design puts it.
QLabel* fieldCaption(QWidget* panel, const QString& name, const QString& caption, int height)
{
    // The height is fixed and the layout adds no spacing of its own, so the field below starts at
    // a place set by the design and not by the font's line height.
    auto* label = named(new QLabel(caption, panel), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedHeight(height);
    return label;
}

// Returns the field in its own type, so that one expression can create it, size it and assign it
// to its member. The fixed size keeps the layouts from stretching it.
template <typename Field> Field* sized(Field* field, const QString& name, const QSize& size)
{
    field->setFixedSize(size);
    return named(field, name);
}

// The layout's spacing is 0, so the only gap after a field is spaceBelow. The part number shows
// it: margin 7 and caption 17 put the edit at 24, its height 21 and the space 2 put the next
// caption at 47.
void addCaptioned(QBoxLayout* fields, QLabel* caption, QWidget* field, int spaceBelow)
{
    fields->addWidget(caption, 0, Qt::AlignLeft);
    fields->addWidget(field, 0, Qt::AlignLeft);
    fields->addSpacing(spaceBelow);
}

// The fields above the buttons in a window of the designed size, wider where captions wider than
// the design need it. They are laid out at once: a window that is not shown yet would lay out its
// children only when it is shown.
void stackPanels(QWidget* window, QWidget* fieldsPanel, QWidget* buttonsPanel)
{
    // With both heights fixed, 331 and 35, the window's minimum height is the designed 366, so
    // wide captions can only make it wider.
    fieldsPanel->setFixedHeight(FieldAreaHeight);
    buttonsPanel->setFixedHeight(ButtonStripHeight);
    auto* panels = new QVBoxLayout(window);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    panels->addWidget(fieldsPanel);
    panels->addWidget(buttonsPanel);
    // Takes the larger of the two in each direction: contents that need 470 give a window of 470
    // by 366 instead of 449 by 366. The panels must be filled by now, since the minimum is
    // measured from their contents.
    window->setFixedSize(Client.expandedTo(panels->minimumSize()));
    // The outer layout goes first because it gives the panels their geometry, and the panels' own
    // layouts then place the controls inside it.
    panels->activate();
    fieldsPanel->layout()->activate();
    buttonsPanel->layout()->activate();
}

// Edit is what remains after the two tests, so a mode added to the enum would get the edit caption
// until it has a test here.
QString captionOf(EditorMode mode)
{
    if (mode == EditorMode::Add)
        return RequestEditor::tr("Добавление записи ");
    if (mode == EditorMode::Copy)
        return RequestEditor::tr("Копирование записи ");
    return RequestEditor::tr("Редактирование записи ");
}

} // namespace

// The steps depend on each other through the member pointers, which hold nothing until the step
// that creates them. buildButtons continues the tab order from statusChoice, stackPanels measures
// both panels, buildMenus attaches to the sale price and the terms, and connectHandlers needs the
// buttons, the menu actions and confirmAction.
RequestEditor::RequestEditor(EditorMode mode, SaveRequest save, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_save(std::move(save))
{
    setObjectName(u"RequestEditor"_s);
    setWindowTitle(captionOf(mode));
    // CustomizeWindowHint drops the default title bar buttons, so that only the hints named here
    // apply: a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    useDesignFont(this);
    buildFields();
    buildButtons();
    stackPanels(this, fieldsPanel, buttonsPanel);
    buildMenus();
    bindConfirmKeys();
    connectHandlers();
    focusFirstField();
}

// The status has no caption above it and gives an empty string. There is no default branch, so a
// compiler that checks switches over enums can point out a new field without a caption.
QString RequestEditor::captionOfField(RequestField field)
{
    switch (field) {
    case RequestField::PartNumber:
        return tr("Артикул");
    case RequestField::Name:
        return tr("Наименование");
    case RequestField::Customer:
        return tr("Кто просил");
    case RequestField::Supplier:
        return tr("Где нашел");
    case RequestField::PurchasePrice:
        return tr("Почем нашел");
    case RequestField::Currency:
        return tr("В какой валюте");
    case RequestField::SalePrice:
        return tr("Почем продал");
    case RequestField::PriceDate:
        return tr("Когда узнал цену");
    case RequestField::DeliveryTerms:
        return tr("Срок поставки и другие условия");
    case RequestField::Status:
        break;
    }
    return {};
}

void RequestEditor::buildFields()
{
    fieldsPanel = named(new QWidget(this), u"fieldsPanel"_s);
    auto* fields = new QVBoxLayout(fieldsPanel);
    fields->setContentsMargins(FieldAreaMargins);
    fields->setSpacing(0);

    partNumberLabel =
        fieldCaption(fieldsPanel, u"partNumberLabel"_s, captionOfField(RequestField::PartNumber),
                     PartNumberField.captionHeight);
    partNumberEdit = sized(new QLineEdit(fieldsPanel), u"partNumberEdit"_s, WideField);
    // Nothing the user pastes is cut.
    partNumberEdit->setMaxLength(std::numeric_limits<int>::max());
    addCaptioned(fields, partNumberLabel, partNumberEdit, PartNumberField.spaceBelow);
    nameLabel = fieldCaption(fieldsPanel, u"nameLabel"_s, captionOfField(RequestField::Name),
                             NameField.captionHeight);
    nameEdit = sized(new QLineEdit(fieldsPanel), u"nameEdit"_s, WideField);
    nameEdit->setMaxLength(std::numeric_limits<int>::max());
    addCaptioned(fields, nameLabel, nameEdit, NameField.spaceBelow);
    customerLabel =
        fieldCaption(fieldsPanel, u"customerLabel"_s, captionOfField(RequestField::Customer),
                     CustomerField.captionHeight);
    customerEdit = sized(new AutoCompleteCombo(fieldsPanel), u"customerEdit"_s, WideField);
    addCaptioned(fields, customerLabel, customerEdit, CustomerField.spaceBelow);
    supplierLabel =
        fieldCaption(fieldsPanel, u"supplierLabel"_s, captionOfField(RequestField::Supplier),
                     SupplierField.captionHeight);
    supplierEdit = sized(new AutoCompleteCombo(fieldsPanel), u"supplierEdit"_s, WideField);
    addCaptioned(fields, supplierLabel, supplierEdit, SupplierField.spaceBelow);

    // The row is created without a parent; addLayout hands it to this layout, which owns it from
    // then on.
    fields->addLayout(buildPriceRow());
    fields->addSpacing(PriceFields.spaceBelow);

    // The colon is added here only, so that captionOfField stays usable where a bare name is
    // wanted.
    deliveryTermsLabel = fieldCaption(fieldsPanel, u"deliveryTermsLabel"_s,
                                      captionOfField(RequestField::DeliveryTerms) + u':',
                                      DeliveryTermsField.captionHeight);
    deliveryTermsEdit =
        sized(new TermsEdit(fieldsPanel), u"deliveryTermsEdit"_s, DeliveryTermsEdit);
    // Without wrapping, each line on the screen is a real line of the text; a long one scrolls
    // sideways.
    deliveryTermsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    addCaptioned(fields, deliveryTermsLabel, deliveryTermsEdit, DeliveryTermsField.spaceBelow);
    // The order of the captions sets the index that shownState reads and ShownRequest::statusIndex
    // carries, from 0 for Ищу to 4 for Приехало. Putting a caption between others would shift the
    // meaning of those after it.
    statusChoice = named(
        new RadioGroup({tr("Ищу"), tr("Нашел"), tr("Сообщил"), tr("Заказали"), tr("Приехало")},
                       fieldsPanel),
        u"statusChoice"_s);
    statusChoice->setFixedSize(fittingSize(statusChoice, StatusChoice));
    statusChoice->setItemIndex(0);
    fields->addWidget(statusChoice, 0, Qt::AlignLeft);
    // Takes the height left over. With a date field as high as its neighbours the designed rows
    // end at 322 of 331, and the last 9 stay empty below the status instead of spreading between
    // the fields.
    fields->addStretch();

    // The four price fields come from buildPriceRow, so this list can only be made after that
    // call.
    const QList<QWidget*> tabOrder{partNumberEdit,    nameEdit,     customerEdit,  supplierEdit,
                                   purchasePriceEdit, currencyEdit, salePriceEdit, priceDateEdit,
                                   deliveryTermsEdit, statusChoice};
    // Each call puts one control right after the one before it, so the pairs must be linked from
    // first to last: ten controls take nine calls.
    for (int step = 0; step + 1 < tabOrder.size(); ++step)
        setTabOrder(tabOrder[step], tabOrder[step + 1]);
}

// Captions go in grid row 0 and fields in row 1, so a caption and its field share a column and
// move together. The controls belong to fieldsPanel, which must exist before this is called.
QLayout* RequestEditor::buildPriceRow()
{
    purchasePriceLabel =
        fieldCaption(fieldsPanel, u"purchasePriceLabel"_s,
                     captionOfField(RequestField::PurchasePrice), PriceFields.captionHeight);
    purchasePriceEdit =
        sized(new PriceSpinBox(fieldsPanel), u"purchasePriceEdit"_s, PurchasePriceEdit);
    currencyLabel = fieldCaption(fieldsPanel, u"currencyLabel"_s,
                                 captionOfField(RequestField::Currency), PriceFields.captionHeight);
    currencyEdit = sized(new AutoCompleteCombo(fieldsPanel), u"currencyEdit"_s, CurrencyEdit);
    salePriceLabel =
        fieldCaption(fieldsPanel, u"salePriceLabel"_s, captionOfField(RequestField::SalePrice),
                     PriceFields.captionHeight);
    salePriceEdit = sized(new PriceSpinBox(fieldsPanel), u"salePriceEdit"_s, SalePriceEdit);
    priceDateLabel =
        fieldCaption(fieldsPanel, u"priceDateLabel"_s, captionOfField(RequestField::PriceDate),
                     PriceFields.captionHeight);
    priceDateEdit = named(new DateField(fieldsPanel), u"priceDateEdit"_s);

    auto* row = new QGridLayout;
    row->setSpacing(0);
    const QList<std::pair<QLabel*, QWidget*>> columns{{purchasePriceLabel, purchasePriceEdit},
                                                      {currencyLabel, currencyEdit},
                                                      {salePriceLabel, salePriceEdit},
                                                      {priceDateLabel, priceDateEdit}};
    for (int column = 0; column < columns.size(); ++column) {
        row->addWidget(columns[column].first, 0, column, Qt::AlignLeft);
        row->addWidget(columns[column].second, 1, column, Qt::AlignLeft);
    }
    // There are three widths for four columns: the columns start at 0, 112, 208 and 312, and the
    // date takes the width it needs. A caption wider than its column pushes the later ones to the
    // right.
    for (std::size_t column = 0; column < PriceColumnWidths.size(); ++column)
        row->setColumnMinimumWidth(int(column), PriceColumnWidths[column]);
    // Column 4 holds nothing and takes the spare width; without it the grid would share that width
    // among the real columns and move them off their designed places.
    row->setColumnStretch(columns.size(), 1);
    return row;
}

void RequestEditor::buildButtons()
{
    buttonsPanel = named(new QWidget(this), u"buttonsPanel"_s);
    okButton = named(new QPushButton(tr("ОК"), buttonsPanel), u"okButton"_s);
    cancelButton = named(new QPushButton(tr("Отмена"), buttonsPanel), u"cancelButton"_s);
    auto* buttons = new QHBoxLayout(buttonsPanel);
    buttons->setContentsMargins(ButtonStripMargins);
    buttons->addWidget(okButton, 0, Qt::AlignTop);
    // Pushes the buttons to the two ends. At the designed width Отмена ends at 449 - 17 = 432,
    // which is also where the wide fields end, 16 + 416.
    buttons->addStretch();
    buttons->addWidget(cancelButton, 0, Qt::AlignTop);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setFixedSize(fittingSize(button, Button));
        // Enter presses neither button; Escape asks as Отмена does (keyPressEvent).
        button->setAutoDefault(false);
        // In a QDialog a push button is auto-default unless told otherwise, and would become the
        // default on getting the focus, so both properties have to be off.
        button->setDefault(false);
    }
    // Carries on the chain that buildFields ended at the status, so buildFields must have run.
    setTabOrder(statusChoice, okButton);
    setTabOrder(okButton, cancelButton);
}

// Ctrl+Enter is ОК from every field, the terms too, where Enter alone starts a new line; Enter
// alone still presses no button.
void RequestEditor::bindConfirmKeys()
{
    confirmAction = new QAction(this);
    confirmAction->setObjectName(u"confirmAction"_s);
    // Qt has separate codes for the main Enter key (Key_Return) and the one on the keypad
    // (Key_Enter), so both are listed.
    confirmAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    confirmAction->setShortcutContext(Qt::WindowShortcut);
    // Being the action's parent is not enough: its shortcut works only once the action is added to
    // a widget.
    addAction(confirmAction);
}

// A new request starts at its part number; an edit mostly sets the price the customer is told.
void RequestEditor::focusFirstField()
{
    // Add and Copy both take the other branch. The window is not shown yet, so Qt keeps the focus
    // request until it is.
    if (m_mode == EditorMode::Edit)
        salePriceEdit->setFocus(Qt::OtherFocusReason);
    else
        partNumberEdit->setFocus(Qt::OtherFocusReason);
}

void RequestEditor::buildMenus()
{
    markupMenu = new QMenu(this);
    markupMenu->setObjectName(u"markupMenu"_s);
    markup5Action = menuItem(markupMenu, u"markup5Action"_s, tr("Наценить 5%"));
    markup10Action = menuItem(markupMenu, u"markup10Action"_s, tr("Наценить 10%"));
    markup15Action = menuItem(markupMenu, u"markup15Action"_s, tr("Наценить 15%"));
    markup20Action = menuItem(markupMenu, u"markup20Action"_s, tr("Наценить 20%"));
    customMarkupAction = menuItem(markupMenu, u"customMarkupAction"_s, tr("Ввести свой % наценки"));
    // With this policy the field emits customContextMenuRequested instead of opening a menu of its
    // own. The position comes in the field's coordinates, hence mapToGlobal before popup.
    salePriceEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(salePriceEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { markupMenu->popup(salePriceEdit->mapToGlobal(at)); });

    termsMenu = new QMenu(this);
    termsMenu->setObjectName(u"termsMenu"_s);
    fiveToTenDaysAction = menuItem(termsMenu, u"fiveToTenDaysAction"_s, tr("5-10 дней"));
    customerDetailsAction = menuItem(termsMenu, u"customerDetailsAction"_s,
                                     tr("Требуемые реквизиты конечника для заказа"));
    deliveryTermsEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(deliveryTermsEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { termsMenu->popup(deliveryTermsEdit->mapToGlobal(at)); });
}

void RequestEditor::connectHandlers()
{
    connect(okButton, &QPushButton::clicked, this,
            guardedSlot(this, &RequestEditor::confirmEditing));
    connect(cancelButton, &QPushButton::clicked, this,
            guardedSlot(this, &RequestEditor::cancelEditing));
    connect(confirmAction, &QAction::triggered, this,
            guardedSlot(this, &RequestEditor::confirmEditing));
    // One slot serves the four presets, with the percent bound to each action. The numbers must
    // agree with the captions set in buildMenus.
    const QList<std::pair<QAction*, int>> markupPresets{
        {markup5Action, 5}, {markup10Action, 10}, {markup15Action, 15}, {markup20Action, 20}};
    for (const auto& [action, percent] : markupPresets)
        connect(action, &QAction::triggered, this,
                guardedSlot(this, &RequestEditor::markUpByPercent, percent));
    connect(customMarkupAction, &QAction::triggered, this,
            guardedSlot(this, &RequestEditor::markUpByTypedPercent));
    connect(fiveToTenDaysAction, &QAction::triggered, this,
            guardedSlot(this, &RequestEditor::appendFiveToTenDays));
    connect(customerDetailsAction, &QAction::triggered, this,
            guardedSlot(this, &RequestEditor::appendCustomerDetails));
    // Comes after buildFields has preselected the status, so that this is not marked as an edit.
    // The terms are watched through textChanged, which also fires when code sets the text; such a
    // mark stays until rememberShownFields clears it.
    watchUserEdits();
}

// Escape is Отмена with its question, not QDialog's silent close; Enter presses no button.
void RequestEditor::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape is taken; with Shift or Ctrl it goes on to QDialog. Returning early keeps
    // QDialog from closing the window on the same key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded([this] { cancelEditing(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void RequestEditor::offerChoices(ChoiceField field, const QStringList& texts)
{
    // The order must follow ChoiceField, whose value is the index: Customer 0, Supplier 1,
    // Currency 2. A new enumerator needs its entry here, or the index runs past the end.
    AutoCompleteCombo* const lists[]{customerEdit, supplierEdit, currencyEdit};
    AutoCompleteCombo* list = lists[int(field)];
    // Read before clear(), which empties the edit text along with the list. isUntouched compares
    // this text with the remembered one, so losing it would make an untouched field count as
    // changed.
    const QString typed = list->currentText();
    list->clear();
    list->addItems(texts);
    // Filling an empty combo box selects its first item and shows its text. Index -1 undoes that
    // but leaves the text blank, so the typed text must be put back last.
    list->setCurrentIndex(-1);
    list->setEditText(typed);
}

// A date that changes the field's text after rememberShownFields makes isUntouched false for the
// date, even if the user edited nothing.
void RequestEditor::setPriceDate(const QDate& date)
{
    priceDateEdit->setDate(date);
}
