// The main window's construction and layout, its creation and close handling, the about box
// and exit.
#include "app/MainWindow.h"

#include "app/FilterPanelLayout.h"
#include "app/ListCursor.h"
#include "app/MainWindowDesign.h"
#include "app/RequestCommands.h"
#include "app/RequestGrid.h"
#include "app/SettingsKeys.h"
#include "app/XmlSessions.h"
#include "common/ClickableLabel.h"
#include "common/DesignFont.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"
#include "common/RadioGroup.h"
#include "store/RequestStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxFilterLength = 1000;

ClickableLabel* colourLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = named(new ClickableLabel(caption, parent), name);
    label->hide();
    return label;
}

} // namespace

MainWindow::MainWindow(RequestStore& store, QWidget* parent)
    : QMainWindow(parent), sessionSettings(std::make_unique<XmlSessions>(
                               SettingsKeys::FileName, SettingsKeys::MainWindowSection)),
      store(store)
{
    setObjectName(u"MainWindow"_s);
    useDesignFont(this);
    buildPage();
    buildGrid();
    buildFilterPanel();
    buildMainMenu();
    resize(MainWindowDesign::Client.width(),
           MainWindowDesign::Client.height() + menuBar()->sizeHint().height());
    setProperty("Position", SettingsKeys::ScreenCentrePlacement);
    registerSessionSettings();
    buildColourLabels();
    connectHandlers();
    bindKeys();
    guarded([this] { listRequestsAtStart(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPage()
{
    centralPanel = new QWidget(this);
    centralPanel->setObjectName(u"centralPanel"_s);
    setCentralWidget(centralPanel);
    pages = new QTabWidget(centralPanel);
    pages->setObjectName(u"pages"_s);
    auto* fill = new QVBoxLayout(centralPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pages);

    requestsPage = new QWidget;
    requestsPage->setObjectName(u"requestsPage"_s);
    pages->addTab(requestsPage, tr("Запросы"));
    gridPanel = new QWidget(requestsPage);
    gridPanel->setObjectName(u"gridPanel"_s);
    filterPanel = new QWidget(requestsPage);
    filterPanel->setObjectName(u"filterPanel"_s);
    auto* page = new QVBoxLayout(requestsPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(gridPanel, 1);
    page->addWidget(filterPanel);
}

void MainWindow::buildGrid()
{
    grid = named(new RequestGrid(store, m_highlighting, gridPanel), u"grid"_s);
    auto* fill = new QVBoxLayout(gridPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid);
    commands = new RequestCommands(store, *grid, *this);
}

void MainWindow::buildFilterPanel()
{
    const auto filterEdit = [this](const QString& name) {
        auto* edit = named(new QLineEdit(filterPanel), name);
        // Far more than any part number or name, and far below the longest LIKE pattern SQLite
        // accepts: a pasted page would otherwise fail the list at every keystroke.
        edit->setMaxLength(MaxFilterLength);
        return edit;
    };
    partNumberLabel = named(new QLabel(tr("&Артикул"), filterPanel), u"partNumberLabel"_s);
    partNumberFilter = filterEdit(u"partNumberFilter"_s);
    nameLabel = named(new QLabel(tr("&Наименование"), filterPanel), u"nameLabel"_s);
    nameFilter = filterEdit(u"nameFilter"_s);
    customerLabel = named(new QLabel(tr("&Кто просил"), filterPanel), u"customerLabel"_s);
    customerFilter = filterEdit(u"customerFilter"_s);
    supplierLabel = named(new QLabel(tr("&Где нашел"), filterPanel), u"supplierLabel"_s);
    supplierFilter = filterEdit(u"supplierFilter"_s);

    statusFilter = named(new RadioGroup({tr("Все"), tr("Ищу"), tr("Нашел"), tr("Сообщил"),
                                         tr("Заказано"), tr("Приехало")},
                                        filterPanel),
                         u"statusFilter"_s);
    statusFilter->setItemIndex(1);

    highlightCheck = named(new QCheckBox(tr("Вкл подсветку"), filterPanel), u"highlightCheck"_s);
    statusColourLabels[0] = colourLabel(filterPanel, u"statusColourLabel0"_s, tr("Ищу"));
    statusColourLabels[1] = colourLabel(filterPanel, u"statusColourLabel1"_s, tr("Нашел"));
    statusColourLabels[2] = colourLabel(filterPanel, u"statusColourLabel2"_s, tr("Сообщил"));
    statusColourLabels[3] = colourLabel(filterPanel, u"statusColourLabel3"_s, tr("Заказано"));
    statusColourLabels[4] = colourLabel(filterPanel, u"statusColourLabel4"_s, tr("Приехало"));
    selectionColourLabel = colourLabel(filterPanel, u"selectionColourLabel"_s, tr("Выделение"));

    clearFiltersButton =
        named(new QPushButton(tr("Очистить запрос"), filterPanel), u"clearFiltersButton"_s);
    layOutFilterPanel(filterPanel,
                      {{partNumberLabel, nameLabel, customerLabel, supplierLabel},
                       {partNumberFilter, nameFilter, customerFilter, supplierFilter},
                       statusFilter,
                       highlightCheck,
                       {statusColourLabels[0], statusColourLabels[1], statusColourLabels[2],
                        statusColourLabels[3], statusColourLabels[4], selectionColourLabel},
                       clearFiltersButton});

    partNumberLabel->setBuddy(partNumberFilter);
    nameLabel->setBuddy(nameFilter);
    customerLabel->setBuddy(customerFilter);
    supplierLabel->setBuddy(supplierFilter);

    setTabOrder(partNumberFilter, nameFilter);
    setTabOrder(nameFilter, customerFilter);
    setTabOrder(customerFilter, supplierFilter);
    setTabOrder(supplierFilter, statusFilter);
    setTabOrder(statusFilter, highlightCheck);
    setTabOrder(highlightCheck, clearFiltersButton);
}

void MainWindow::buildMainMenu()
{
    fileMenu = menuBar()->addMenu(tr("&Файл"));
    fileMenu->setObjectName(u"fileMenu"_s);
    fileMenu->addAction(commands->exportAction());
    fileMenu->addSeparator();
    exitAction = menuItem(fileMenu, u"exitAction"_s, tr("В&ыход"));
    helpMenu = menuBar()->addMenu(tr("&?"));
    helpMenu->setObjectName(u"helpMenu"_s);
    aboutAction = menuItem(helpMenu, u"aboutAction"_s, tr("О программе"));
}

void MainWindow::connectHandlers()
{
    connect(exitAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::exitProgram));
    connect(aboutAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::showAbout));

    for (QLineEdit* filter : {partNumberFilter, nameFilter, customerFilter, supplierFilter})
        connect(filter, &QLineEdit::textChanged, this,
                guardedSlot(this, &MainWindow::filterTextChanged));
    connect(statusFilter, &RadioGroup::itemIndexChanged, this,
            guardedSlot(this, &MainWindow::statusFilterChanged));
    connect(clearFiltersButton, &QPushButton::clicked, this,
            guardedSlot(this, &MainWindow::clearFilters));
    connect(highlightCheck, &QCheckBox::toggled, this,
            guardedSlot(this, &MainWindow::highlightToggled));
    for (int place = 0; place < Highlighting::ColourCount; ++place)
        connect(colourLabels().at(place), &ClickableLabel::clicked, this,
                guardedSlot(this, &MainWindow::chooseColour, place));
}

void MainWindow::centreOnScreen()
{
    const QRect available = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

// On the first show the settings are restored before the show handler reads them.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    guarded([this] { sessionSettings->restore(); });
    guarded([this] { restoreHighlighting(); });
    centreOnScreen();
    grid->scrollTo(grid->currentIndex());
    partNumberFilter->setFocus(Qt::OtherFocusReason);
}

// The settings are saved after the close handler has recorded the highlight switch. Settings
// that cannot be written (a read-only directory) are reported, and the window closes all the
// same.
void MainWindow::closeEvent(QCloseEvent* event)
{
    guarded([this] { closeStoreAndKeepHighlighting(); });
    try {
        sessionSettings->save();
    } catch (const std::exception& error) {
        Dialogs::current().message(tr("Настройки не сохранены в файл sessions_fm.\r") +
                                   QString::fromUtf8(error.what()));
    }
    event->accept();
}

void MainWindow::listRequestsAtStart()
{
    setWindowTitle(tr("Тарвело  0.0.5a"));
    store.connection.open();
    if (!selectRequests())
        Dialogs::current().message(tr("Ошибка при выполнении процедуры выборки!"));
    grid->cursor().moveToLastRow();
}

void MainWindow::showAbout()
{
    Dialogs::current().message(windowTitle() + u'\r' +
                               tr("Утилита, облегчающая работу манеджера по закупкам.") + u'\r');
}

void MainWindow::exitProgram()
{
    close();
}
