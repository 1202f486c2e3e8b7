// The request editor's construction and layout.
#include "RequestEditor.h"

#include "AutoCompleteCombo.h"
#include "DateField.h"
#include "DesignFont.h"
#include "ErrorGuard.h"
#include "Placement.h"
#include "PriceSpinBox.h"
#include "RadioGroup.h"
#include "TermsEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClientWidth = 449;
constexpr int FieldAreaHeight = 331;
constexpr int ButtonStripHeight = 35;

QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y)
{
    auto* label = placed(new QLabel(caption, parent), name, QPoint(x, y));
    label->adjustSize();
    return label;
}

QString captionOf(EditorMode mode)
{
    if (mode == EditorMode::Add)
        return RequestEditor::tr("Добавление записи ");
    if (mode == EditorMode::Copy)
        return RequestEditor::tr("Копирование записи ");
    return RequestEditor::tr("Редактирование записи ");
}

} // namespace

RequestEditor::RequestEditor(EditorMode mode, SaveRequest save, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_save(std::move(save))
{
    setObjectName(u"RequestEditor"_s);
    setWindowTitle(captionOf(mode));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    useDesignFont(this);
    setFixedSize(ClientWidth, FieldAreaHeight + ButtonStripHeight);
    buildFields();
    buildButtons();
    buildMenus();
    connectHandlers();
}

void RequestEditor::buildFields()
{
    fieldsPanel = placed(new QWidget(this), u"fieldsPanel"_s, {0, 0, ClientWidth, FieldAreaHeight});
    QWidget* area = fieldsPanel;
    partNumberLabel = fieldLabel(area, u"partNumberLabel"_s, tr("Артикул"), 16, 7);
    partNumberEdit = placed(new QLineEdit(area), u"partNumberEdit"_s, {16, 24, 416, 21});
    // Nothing the user pastes is cut.
    partNumberEdit->setMaxLength(std::numeric_limits<int>::max());
    nameLabel = fieldLabel(area, u"nameLabel"_s, tr("Наименование"), 16, 47);
    nameEdit = placed(new QLineEdit(area), u"nameEdit"_s, {16, 64, 416, 21});
    nameEdit->setMaxLength(std::numeric_limits<int>::max());
    customerLabel = fieldLabel(area, u"customerLabel"_s, tr("Кто просил"), 16, 88);
    customerEdit = placed(new AutoCompleteCombo(area), u"customerEdit"_s, {16, 104, 416, 21});
    supplierLabel = fieldLabel(area, u"supplierLabel"_s, tr("Где нашел"), 16, 130);
    supplierEdit = placed(new AutoCompleteCombo(area), u"supplierEdit"_s, {16, 144, 416, 21});
    purchasePriceLabel = fieldLabel(area, u"purchasePriceLabel"_s, tr("Почем нашел"), 16, 170);
    purchasePriceEdit = placed(new PriceSpinBox(area), u"purchasePriceEdit"_s, {16, 188, 98, 21});
    currencyLabel = fieldLabel(area, u"currencyLabel"_s, tr("В какой валюте"), 128, 170);
    currencyEdit = placed(new AutoCompleteCombo(area), u"currencyEdit"_s, {128, 188, 84, 21});
    salePriceLabel = fieldLabel(area, u"salePriceLabel"_s, tr("Почем продал"), 224, 170);
    salePriceEdit = placed(new PriceSpinBox(area), u"salePriceEdit"_s, {224, 188, 88, 21});
    priceDateLabel = fieldLabel(area, u"priceDateLabel"_s, tr("Когда узнал цену"), 328, 170);
    priceDateEdit = new DateField(area);
    priceDateEdit->setObjectName(u"priceDateEdit"_s);
    priceDateEdit->move(328, 188);
    deliveryTermsLabel =
        fieldLabel(area, u"deliveryTermsLabel"_s, tr("Срок поставки и другие условия:"), 16, 216);
    deliveryTermsEdit = placed(new TermsEdit(area), u"deliveryTermsEdit"_s, {16, 232, 416, 49});
    deliveryTermsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    statusChoice =
        placed(new RadioGroup(
                   {tr("Ищу"), tr("Нашел"), tr("Сообщил"), tr("Заказали"), tr("Приехало")}, area),
               u"statusChoice"_s, QPoint(16, 284));
    statusChoice->resize(fittingSize(statusChoice, {417, 38}));
    statusChoice->setItemIndex(0);

    const QList<QWidget*> tabOrder{partNumberEdit,    nameEdit,     customerEdit,  supplierEdit,
                                   purchasePriceEdit, currencyEdit, salePriceEdit, priceDateEdit,
                                   deliveryTermsEdit, statusChoice};
    for (int step = 0; step + 1 < tabOrder.size(); ++step)
        setTabOrder(tabOrder[step], tabOrder[step + 1]);
}

void RequestEditor::buildButtons()
{
    buttonsPanel = placed(new QWidget(this), u"buttonsPanel"_s,
                          {0, FieldAreaHeight, ClientWidth, ButtonStripHeight});
    okButton = placed(new QPushButton(tr("ОК"), buttonsPanel), u"okButton"_s, QPoint(16, 4));
    cancelButton =
        placed(new QPushButton(tr("Отмена"), buttonsPanel), u"cancelButton"_s, QPoint(312, 4));
    for (QPushButton* button : {okButton, cancelButton})
        button->resize(fittingSize(button, {120, 25}));
    // Enter presses neither button; Escape asks as Отмена does (keyPressEvent).
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(statusChoice, okButton);
    setTabOrder(okButton, cancelButton);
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
    watchUserEdits();
}

// Escape is Отмена with its question, not QDialog's silent close; Enter presses no button.
void RequestEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded([this] { cancelEditing(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void RequestEditor::offerChoices(ChoiceField field, const QStringList& texts)
{
    AutoCompleteCombo* const lists[]{customerEdit, supplierEdit, currencyEdit};
    AutoCompleteCombo* list = lists[int(field)];
    const QString typed = list->currentText();
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
    list->setEditText(typed);
}

void RequestEditor::setPriceDate(const QDate& date)
{
    priceDateEdit->setDate(date);
}
