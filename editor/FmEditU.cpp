// The request editor's construction and layout.
#include "TFmEdit.h"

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

using namespace Qt::Literals::StringLiterals;

namespace {

// The field area lies directly above the button strip and both span the full width, so the dialog
// is 449 by 366.
constexpr int ClientWidth = 449;
constexpr int FieldAreaHeight = 331;
constexpr int ButtonStripHeight = 35;

// The label belongs to its parent. Only its corner is given; its size comes from the caption and
// the font at the time of the call.
QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y)
{
    auto* label = placed(new QLabel(caption, parent), name, QPoint(x, y));
    label->adjustSize();
    return label;
}

} // namespace

// The order of the build steps matters: buildButtons continues the tab order from rbStatus,
// buildMenus attaches to edPriceP and edSrok, and connectHandlers needs the buttons and menu
// actions to exist.
TFmEdit::TFmEdit(Tdm1& dm, QWidget* parent) : QDialog(parent), dm(dm)
{
    setObjectName(u"FmEdit"_s);
    setWindowTitle(u"Редактирование записи"_s);
    // CustomizeWindowHint turns off the default title-bar hints, so the title and the close button
    // are asked for by name. The last flag gives the window a thin, fixed border on Windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Comes before the fields are built, because each label is sized only once, when it is made.
    useDesignFont(this);
    setFixedSize(ClientWidth, FieldAreaHeight + ButtonStripHeight);
    buildFields();
    buildButtons();
    buildMenus();
    connectHandlers();
}

void TFmEdit::buildFields()
{
    // All field coordinates below are relative to this panel, whose corner is also the dialog's.
    pnFields = placed(new QWidget(this), u"pnFields"_s, {0, 0, ClientWidth, FieldAreaHeight});
    QWidget* area = pnFields;
    lbArt = fieldLabel(area, u"lbArt"_s, u"Артикул"_s, 16, 7);
    edArt = placed(new QLineEdit(area), u"edArt"_s, {16, 24, 416, 21});
    // Nothing the user pastes is cut.
    edArt->setMaxLength(std::numeric_limits<int>::max());
    lbName = fieldLabel(area, u"lbName"_s, u"Наименование"_s, 16, 47);
    edName = placed(new QLineEdit(area), u"edName"_s, {16, 64, 416, 21});
    // A QLineEdit otherwise stops at 32767 characters.
    edName->setMaxLength(std::numeric_limits<int>::max());
    lbWho = fieldLabel(area, u"lbWho"_s, u"Кто просил"_s, 16, 88);
    edWho = placed(new AutoCompleteCombo(area), u"edWho"_s, {16, 104, 416, 21});
    lbGde = fieldLabel(area, u"lbGde"_s, u"Где нашел"_s, 16, 130);
    edGde = placed(new AutoCompleteCombo(area), u"edGde"_s, {16, 144, 416, 21});
    lbPriceZ = fieldLabel(area, u"lbPriceZ"_s, u"Почем нашел"_s, 16, 170);
    edPriceZ = placed(new PriceSpinBox(area), u"edPriceZ"_s, {16, 188, 98, 21});
    lbValuta = fieldLabel(area, u"lbValuta"_s, u"В какой валюте"_s, 128, 170);
    edValuta = placed(new AutoCompleteCombo(area), u"edValuta"_s, {128, 188, 84, 21});
    lbPriceP = fieldLabel(area, u"lbPriceP"_s, u"Почем продал"_s, 224, 170);
    edPriceP = placed(new PriceSpinBox(area), u"edPriceP"_s, {224, 188, 88, 21});
    lbDateP = fieldLabel(area, u"lbDateP"_s, u"Когда узнал цену"_s, 328, 170);
    // DateField fixes its own size at 103 by 21, so it is only named and moved. It ends at x =
    // 431, within the right edge of 432 that the wide fields share.
    edDateP = new DateField(area);
    edDateP->setObjectName(u"edDateP"_s);
    edDateP->move(328, 188);
    lbSrok = fieldLabel(area, u"lbSrok"_s, u"Срок поставки и другие условия:"_s, 16, 216);
    edSrok = placed(new TermsEdit(area), u"edSrok"_s, {16, 232, 416, 49});
    // Long lines scroll sideways, so each line on screen is a line of the text.
    edSrok->setLineWrapMode(QPlainTextEdit::NoWrap);
    rbStatus = placed(
        new RadioGroup({u"Ищу"_s, u"Нашел"_s, u"Сообщил"_s, u"Заказали"_s, u"Приехало"_s}, area),
        u"rbStatus"_s, {16, 284, 417, 38});
    // A new editor starts with the first status chosen. An index below 0 means no choice, which
    // the check before a write refuses.
    rbStatus->setItemIndex(0);

    // The order in which Tab visits the fields. A new field must be added here at its place, since
    // this list and not the layout decides the order.
    const QList<QWidget*> tabOrder{edArt,    edName,   edWho,   edGde,  edPriceZ,
                                   edValuta, edPriceP, edDateP, edSrok, rbStatus};
    // Links each field to the next, in sequence, because every call builds on the chain made so
    // far; ten fields need nine links.
    for (int step = 0; step + 1 < tabOrder.size(); ++step)
        setTabOrder(tabOrder[step], tabOrder[step + 1]);
}

void TFmEdit::buildButtons()
{
    pnButtons = placed(new QWidget(this), u"pnButtons"_s,
                       {0, FieldAreaHeight, ClientWidth, ButtonStripHeight});
    btnOk = placed(new QPushButton(u"ОК"_s, pnButtons), u"btnOk"_s, {16, 4, 120, 25});
    btnCancel = placed(new QPushButton(u"Отмена"_s, pnButtons), u"btnCancel"_s, {312, 4, 120, 25});
    // Enter and Escape press neither button.
    for (QPushButton* button : {btnOk, btnCancel}) {
        // Push buttons in a QDialog are auto-default from the start, and Enter in a field would
        // then click one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Carries the chain on from the last field, so buildFields must have run.
    setTabOrder(rbStatus, btnOk);
    setTabOrder(btnOk, btnCancel);
}

void TFmEdit::buildMenus()
{
    // The dialog owns both menus. Their actions are kept in members so that connectHandlers can
    // reach them.
    mm1 = new QMenu(this);
    mm1->setObjectName(u"mm1"_s);
    m5 = menuItem(mm1, u"m5"_s, u"Наценить 5%"_s);
    m10 = menuItem(mm1, u"m10"_s, u"Наценить 10%"_s);
    m15 = menuItem(mm1, u"m15"_s, u"Наценить 15%"_s);
    m20 = menuItem(mm1, u"m20"_s, u"Наценить 20%"_s);
    mInput = menuItem(mm1, u"mInput"_s, u"Ввести свой % наценки"_s);
    // Replaces the field's standard context menu with a signal, which opens the markup menu
    // instead.
    edPriceP->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edPriceP, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mm1->popup(edPriceP->mapToGlobal(at)); });

    mSrok = new QMenu(this);
    mSrok->setObjectName(u"mSrok"_s);
    m510 = menuItem(mSrok, u"m510"_s, u"5-10 дней"_s);
    mRekv = menuItem(mSrok, u"mRekv"_s, u"Требуемые реквизиты конечника для заказа"_s);
    edSrok->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edSrok, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mSrok->popup(edSrok->mapToGlobal(at)); });
}

void TFmEdit::connectHandlers()
{
    // Every button and menu handler is connected through guardedSlot; a new one should be
    // connected the same way.
    connect(btnOk, &QPushButton::clicked, this, guardedSlot(this, &TFmEdit::btnOkClick));
    connect(btnCancel, &QPushButton::clicked, this, guardedSlot(this, &TFmEdit::btnCancelClick));
    connect(m5, &QAction::triggered, this, guardedSlot(this, &TFmEdit::m5Click));
    connect(m10, &QAction::triggered, this, guardedSlot(this, &TFmEdit::m10Click));
    connect(m15, &QAction::triggered, this, guardedSlot(this, &TFmEdit::m15Click));
    connect(m20, &QAction::triggered, this, guardedSlot(this, &TFmEdit::m20Click));
    connect(mInput, &QAction::triggered, this, guardedSlot(this, &TFmEdit::mInputClick));
    connect(m510, &QAction::triggered, this, guardedSlot(this, &TFmEdit::m510Click));
    connect(mRekv, &QAction::triggered, this, guardedSlot(this, &TFmEdit::mRekvClick));
}

// Only OK, the cancel question and the title-bar button close the editor.
void TFmEdit::keyPressEvent(QKeyEvent* event)
{
    // QDialog would call reject() for Escape. Accepting the event here ends its handling, so typed
    // data is not lost by a stray key.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter still reaches QDialog, which finds no default button to click.
    QDialog::keyPressEvent(event);
}
