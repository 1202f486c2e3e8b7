// The main window's construction and layout, its creation and close handling, the about box
// and exit.
#include "TFmMain.h"

#include "ClickableLabel.h"
#include "DesignFont.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Highlighting.h"
#include "MessageNotifier.h"
#include "Placement.h"
#include "RadioGroup.h"
#include "RequestModel.h"
#include "SettingsKeys.h"
#include "Tdm1.h"
#include "XmlSessions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClientWidth = 933;
constexpr int ClientHeight = 381;
constexpr int FilterPanelHeight = 86;
constexpr int MaxFilterLength = 1000;

ClickableLabel* colourLabel(QWidget* parent, const QString& name, const QString& caption, int x,
                            int width)
{
    auto* label = placed(new ClickableLabel(caption, parent), name, {x, 66});
    label->setFixedSize(width, 14);
    label->hide();
    return label;
}

} // namespace

TFmMain::TFmMain(Tdm1& dm, QWidget* parent)
    : QMainWindow(parent), xmlsessions(std::make_unique<XmlSessions>(
                               SettingsKeys::FileName, SettingsKeys::MainWindowSection)),
      dm(dm)
{
    setObjectName(u"FmMain"_s);
    static MessageNotifier messageBoxes;
    dm.notifier = &messageBoxes;
    useDesignFont(this);
    buildPage();
    buildGrid();
    buildFilterPanel();
    buildMainMenu();
    buildGridMenu();
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setProperty("Position", SettingsKeys::ScreenCentrePlacement);
    registerSessionSettings();
    buildColourLabels();
    connectHandlers();
    guarded([this] { FormCreate(); });
}

TFmMain::~TFmMain() = default;

void TFmMain::buildPage()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(u"Panel2"_s);
    setCentralWidget(Panel2);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto* fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(PageControl1);

    tbZapr = new QWidget;
    tbZapr->setObjectName(u"tbZapr"_s);
    PageControl1->addTab(tbZapr, u"Запросы"_s);
    Panel3 = new QWidget(tbZapr);
    Panel3->setObjectName(u"Panel3"_s);
    Panel1 = new QWidget(tbZapr);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(FilterPanelHeight);
    auto* page = new QVBoxLayout(tbZapr);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(Panel3, 1);
    page->addWidget(Panel1);
}

void TFmMain::buildGrid()
{
    ds1 = new RequestModel(dm.Q1, designedGridColumns(), this);
    ds1->setObjectName(u"ds1"_s);
    GridLists = new QTableView(Panel3);
    GridLists->setObjectName(u"GridLists"_s);
    GridLists->setModel(ds1);
    GridLists->setItemDelegate(new StatusColourDelegate(GridLists));
    GridLists->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLists->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLists->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLists->setTabKeyNavigation(true);
    GridLists->setShowGrid(true);
    GridLists->setWordWrap(false);
    GridLists->setContextMenuPolicy(Qt::CustomContextMenu);
    GridLists->horizontalHeader()->setSectionsMovable(true);
    GridLists->horizontalHeader()->setHighlightSections(false);
    GridLists->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridLists->verticalHeader()->setDefaultSectionSize(GridLists->fontMetrics().height() + 4);
    GridLists->verticalHeader()->setFixedWidth(12);
    QPalette palette = GridLists->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    GridLists->setPalette(palette);
    const QList<GridColumn>& columns = ds1->columns();
    for (int column = 0; column < columns.size(); ++column) {
        GridLists->setColumnWidth(column, columns[column].width);
        GridLists->setColumnHidden(column, !columns[column].visible);
    }
    auto* fill = new QVBoxLayout(Panel3);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(GridLists);
}

void TFmMain::buildFilterPanel()
{
    const auto filterEdit = [this](const QString& name, int x) {
        auto* edit = placed(new QLineEdit(Panel1), name, {x, 19});
        edit->resize(200, 21);
        // Far more than any part number or name, and far below the longest LIKE pattern SQLite
        // accepts: a pasted page would otherwise fail the list at every keystroke.
        edit->setMaxLength(MaxFilterLength);
        return edit;
    };
    Label1 = placed(new QLabel(u"Артикул"_s, Panel1), u"Label1"_s, {16, 3});
    aTXT = filterEdit(u"aTXT"_s, 16);
    Label2 = placed(new QLabel(u"Наименование"_s, Panel1), u"Label2"_s, {248, 3});
    nTXT = filterEdit(u"nTXT"_s, 248);
    Label3 = placed(new QLabel(u"Кто просил"_s, Panel1), u"Label3"_s, {480, 3});
    wTXT = filterEdit(u"wTXT"_s, 480);
    Label4 = placed(new QLabel(u"Где нашел"_s, Panel1), u"Label4"_s, {712, 3});
    gTXT = filterEdit(u"gTXT"_s, 712);

    rgStatus = placed(
        new RadioGroup({u"Все"_s, u"Ищу"_s, u"Нашел"_s, u"Сообщил"_s, u"Заказано"_s, u"Приехало"_s},
                       Panel1),
        u"rgStatus"_s, {16, 40});
    rgStatus->resize(432, 40);
    rgStatus->setItemIndex(1);

    cbxPodsvet = placed(new QCheckBox(u"Вкл подсветку"_s, Panel1), u"cbxPodsvet"_s, {480, 48});
    // Designed 95 wide; a wider desktop font must not cut the caption.
    cbxPodsvet->resize(std::max(95, cbxPodsvet->sizeHint().width()), 17);
    l0 = colourLabel(Panel1, u"l0"_s, u"Ищу"_s, 480, 40);
    l1 = colourLabel(Panel1, u"l1"_s, u"Нашел"_s, 520, 40);
    l2 = colourLabel(Panel1, u"l2"_s, u"Сообщил"_s, 560, 60);
    l3 = colourLabel(Panel1, u"l3"_s, u"Заказано"_s, 620, 60);
    l4 = colourLabel(Panel1, u"l4"_s, u"Приехало"_s, 680, 60);
    ls = colourLabel(Panel1, u"ls"_s, u"Выделение"_s, 747, 58);

    Button1 = placed(new QPushButton(u"Очистить запрос"_s, Panel1), u"Button1"_s, {813, 48});
    Button1->resize(99, 25);

    setTabOrder(aTXT, nTXT);
    setTabOrder(nTXT, wTXT);
    setTabOrder(wTXT, gTXT);
    setTabOrder(gTXT, rgStatus);
    setTabOrder(rgStatus, cbxPodsvet);
    setTabOrder(cbxPodsvet, Button1);
}

void TFmMain::buildMainMenu()
{
    mFile = menuBar()->addMenu(u"Файл"_s);
    mFile->setObjectName(u"mFile"_s);
    mExit = menuItem(mFile, u"mExit"_s, u"В&ыход"_s);
    mHelp = menuBar()->addMenu(u"?"_s);
    mHelp->setObjectName(u"mHelp"_s);
    mAbout = menuItem(mHelp, u"mAbout"_s, u"О программе"_s);
}

void TFmMain::buildGridMenu()
{
    m1 = new QMenu(this);
    m1->setObjectName(u"m1"_s);
    mcANCS = menuItem(m1, u"mcANCS"_s, u"Копировать Партномер|Наименование|Цену|Сроки"_s);
    mAN = menuItem(m1, u"mAN"_s, u"Копировать Партномер|Наименование"_s);
    MenuItem1 = menuItem(m1, u"MenuItem1"_s, u"Копировать Партномер"_s);
    MenuItem3 = menuItem(m1, u"MenuItem3"_s, QString(33, u'-'));
    mAdd = menuItem(m1, u"mAdd"_s, u"Добавить"_s);
    mEdit = menuItem(m1, u"mEdit"_s, u"Редактировать"_s);
    mCopy = menuItem(m1, u"mCopy"_s, u"Копировать"_s);
    mDel = menuItem(m1, u"mDel"_s, u"Удалить"_s);
}

void TFmMain::connectHandlers()
{
    connect(mExit, &QAction::triggered, this, guardedSlot(this, &TFmMain::mExitClick));
    connect(mAbout, &QAction::triggered, this, guardedSlot(this, &TFmMain::mAboutClick));

    connect(aTXT, &QLineEdit::textChanged, this, guardedSlot(this, &TFmMain::aTXTChange));
    connect(nTXT, &QLineEdit::textChanged, this, guardedSlot(this, &TFmMain::nTXTChange));
    connect(wTXT, &QLineEdit::textChanged, this, guardedSlot(this, &TFmMain::wTXTChange));
    connect(gTXT, &QLineEdit::textChanged, this, guardedSlot(this, &TFmMain::gTXTChange));
    connect(rgStatus, &RadioGroup::itemIndexChanged, this,
            guardedSlot(this, &TFmMain::rgStatusClick));
    connect(Button1, &QPushButton::clicked, this, guardedSlot(this, &TFmMain::Button1Click));
    connect(cbxPodsvet, &QCheckBox::toggled, this, guardedSlot(this, &TFmMain::cbxPodsvetChange));
    connect(l0, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::l0Click));
    connect(l1, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::l1Click));
    connect(l2, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::l2Click));
    connect(l3, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::l3Click));
    connect(l4, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::l4Click));
    connect(ls, &ClickableLabel::clicked, this, guardedSlot(this, &TFmMain::lsClick));

    connect(mcANCS, &QAction::triggered, this, guardedSlot(this, &TFmMain::mcANCSClick));
    connect(mAN, &QAction::triggered, this, guardedSlot(this, &TFmMain::mANClick));
    connect(MenuItem1, &QAction::triggered, this, guardedSlot(this, &TFmMain::MenuItem1Click));
    connect(mAdd, &QAction::triggered, this, guardedSlot(this, &TFmMain::mAddClick));
    connect(mEdit, &QAction::triggered, this, guardedSlot(this, &TFmMain::mEditClick));
    connect(mCopy, &QAction::triggered, this, guardedSlot(this, &TFmMain::mCopyClick));
    connect(mDel, &QAction::triggered, this, guardedSlot(this, &TFmMain::mDelClick));
    GridLists->viewport()->installEventFilter(this);
    connect(GridLists, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m1->popup(GridLists->viewport()->mapToGlobal(at)); });

    connect(&dm.Q1, &Query::reset, this, &TFmMain::showCursorInGrid);
    connect(&dm.Q1, &Query::cursorMoved, this, &TFmMain::showCursorInGrid);
    connect(GridLists->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { moveCursorToGridRow(current.row()); });
}

// The grid's selected row is the list's current row, whichever of the two moved.
void TFmMain::showCursorInGrid()
{
    const int row = dm.Q1.recNo() - 1;
    if (row < 0)
        return;
    const int column = std::max(GridLists->currentIndex().column(), 0);
    const QModelIndex current = ds1->index(row, column);
    GridLists->setCurrentIndex(current);
    GridLists->scrollTo(current);
}

void TFmMain::moveCursorToGridRow(int row)
{
    if (row >= 0)
        dm.Q1.moveTo(row + 1);
}

void TFmMain::centreOnScreen()
{
    const QRect available = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

// A double click edits the current request, also on an empty grid.
bool TFmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GridLists->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded([this] { mEditClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// On the first show the settings are restored before the show handler reads them.
void TFmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    guarded([this] { xmlsessions->restore(); });
    guarded([this] { FormShow(); });
    centreOnScreen();
    GridLists->scrollTo(GridLists->currentIndex());
}

// The settings are saved after the close handler has recorded the highlight switch. Settings
// that cannot be written (a read-only directory) are reported, and the window closes all the
// same.
void TFmMain::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormClose(); });
    try {
        xmlsessions->save();
    } catch (const std::exception& error) {
        Dialogs::current().message(u"Настройки не сохранены в файл sessions_fm.\r"_s +
                                   QString::fromUtf8(error.what()));
    }
    event->accept();
}

void TFmMain::FormCreate()
{
    setWindowTitle(u"Тарвело  0.0.5a"_s);
    dm.C1.open();
    if (!SelectRequests())
        Dialogs::current().message(u"Ошибка при выполнении процедуры выборки!"_s);
    if (dm.Q1.isOpen())
        dm.Q1.last();
}

void TFmMain::mAboutClick()
{
    Dialogs::current().message(windowTitle() + u'\r' +
                               u"Утилита, облегчающая работу манеджера по закупкам."_s + u'\r');
}

void TFmMain::mExitClick()
{
    close();
}
