// The main window's construction and layout, its creation and close handling, the about box
// and exit.
#include "app/MainWindow.h"

#include "app/ConnectionTitle.h"
#include "app/FilterPanel.h"
#include "app/HighlightPanel.h"
#include "app/MainWindowDesign.h"
#include "app/StartupListing.h"
#include "app/StoreRefusalNotice.h"
#include "app/commands/RequestCommands.h"
#include "app/list/GridColumns.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/WindowSettings.h"
#include "app/settings/XmlSessions.h"
#include "common/DesignFont.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"
#include "store/RequestStore.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The build steps depend on one another: the grid goes into a panel of the page, the filter panel
// gives the finished grid its delegate, and the menu takes its items from the commands made with
// the grid. Qt parents own the widgets, so the plain pointers are not valid until their build step
// has run.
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
    // The designed client height leaves out the menu bar, so its height is added, which needs the
    // menu to be filled first. With a menu bar 19 high the window is 381 + 19 = 400 high.
    resize(MainWindowDesign::Client.width(),
           MainWindowDesign::Client.height() + menuBar()->sizeHint().height());
    // Kept as a dynamic property that holds the placement rule's name. It does not steer the first
    // show, where showEvent() centres the window whatever the rule says.
    setProperty("Position", SettingsKeys::ScreenCentrePlacement);
    // Takes references to the grid, the list and the highlight panel, so it is made after them. As
    // a member it is destroyed before the base class deletes those child widgets.
    settings = std::make_unique<WindowSettings>(*sessionSettings, *this, *grid, *requestList,
                                                *filterPanel->highlightPanel());
    connectHandlers();
    bindKeys();
    setWindowTitle(tr("Тарвело  0.0.5a"));
    showLostConnectionInTitle(*this, store);
    showStoreRefusals(*this, store);
    guarded([this, &store] { listRequestsAtStart(store, *requestList, currentFilter()); });
}

// Defined here because the header only declares the types held by the unique_ptr members, and
// deleting them needs the full types.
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

    // Made without a parent, since addTab() hands the page to the tab widget.
    requestsPage = new QWidget;
    requestsPage->setObjectName(u"requestsPage"_s);
    pages->addTab(requestsPage, tr("Запросы"));
    gridPanel = new QWidget(requestsPage);
    gridPanel->setObjectName(u"gridPanel"_s);
    auto* page = new QVBoxLayout(requestsPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The stretch of 1 gives spare height to the grid; the filter panel is added below it later
    // without stretch.
    page->addWidget(gridPanel, 1);
}

// The grid shows the list's requests, and the list keeps its cursor on the grid's current row.
void MainWindow::buildGrid()
{
    auto* requests = named(new RequestListModel(store, designedGridColumns(), this), u"model"_s);
    grid = named(new RequestGrid(*requests, gridPanel), u"grid"_s);
    auto* fill = new QVBoxLayout(gridPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid);
    requestList = named(new RequestList(store, *requests, *grid, this), u"requestList"_s);
    commands = new RequestCommands(store, *requestList, *grid, *this);
}

// After the grid, so that the grid comes before the filters in the Tab order; the grid paints with
// the highlighting of the panel.
void MainWindow::buildFilterPanel()
{
    filterPanel = new FilterPanel(*sessionSettings, requestsPage);
    requestsPage->layout()->addWidget(filterPanel);
    // A view does not take ownership of its delegate.
    grid->setItemDelegate(
        new StatusColourDelegate(filterPanel->highlightPanel()->highlighting(), grid));
}

// The panel holds the highlighting and the window keeps no copy of it, so this must not be called
// before buildFilterPanel() has set the panel.
const Highlighting& MainWindow::highlighting() const
{
    return filterPanel->highlightPanel()->highlighting();
}

void MainWindow::buildMainMenu()
{
    fileMenu = menuBar()->addMenu(tr("&Файл"));
    fileMenu->setObjectName(u"fileMenu"_s);
    fileMenu->addAction(commands->exportAction());
    fileMenu->addSeparator();
    exitAction = menuItem(fileMenu, u"exitAction"_s, tr("В&ыход"));
    requestMenu = menuBar()->addMenu(tr("&Запрос"));
    requestMenu->setObjectName(u"requestMenu"_s);
    commands->fillRequestMenu(*requestMenu);
    helpMenu = menuBar()->addMenu(tr("&?"));
    helpMenu->setObjectName(u"helpMenu"_s);
    aboutAction = menuItem(helpMenu, u"aboutAction"_s, tr("О программе"));
}

void MainWindow::connectHandlers()
{
    // A sort makes a round trip: the grid asks, the list sorts, and the indicator moves when the
    // list announces its order, not at the click itself.
    connect(grid, &RequestGrid::sortRequested, requestList, &RequestList::sortBy);
    connect(requestList, &RequestList::orderChanged, grid, &RequestGrid::showSortIndicator);

    connect(exitAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::exitProgram));
    connect(aboutAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::showAbout));

    // Text and status changes both list again by the whole current filter; their handlers differ
    // in the message shown after a failure.
    connect(filterPanel, &FilterPanel::textFilterChanged, this,
            guardedSlot(this, &MainWindow::filterTextChanged));
    connect(filterPanel, &FilterPanel::statusFilterChanged, this,
            guardedSlot(this, &MainWindow::statusFilterChanged));
    connect(filterPanel->highlightPanel(), &HighlightPanel::highlightingChanged, this,
            guardedSlot(this, &MainWindow::showChangedHighlighting));
}

// On the first show the settings are restored before the show handler reads them.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns, and must not restore the settings over what the user has changed since. The flag
    // does the same for a later hide and show.
    if (event->spontaneous() || m_shown)
        return;
    // Set before the work, so that a step that fails is not tried again on the next show.
    m_shown = true;
    guarded([this] { settings->restore(); });
    guarded([this] { settings->restoreHighlightSwitch(); });
    // Centring depends on the window's size, so it follows the restoring of the settings.
    centreOnScreen(*this);
    grid->scrollTo(grid->currentIndex());
    filterPanel->setFocus(Qt::OtherFocusReason);
}

// Settings that cannot be written (a read-only directory) are reported, and the window closes
// all the same.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Guarded apart from the saving, so that trouble in closing the store does not cost the user
    // the settings. The list is cleared here, so what is saved afterwards cannot come from its
    // rows.
    guarded([this] { closeStore(); });
    try {
        settings->save();
    } catch (const std::exception& error) {
        Dialogs::current().message(tr("Настройки не сохранены в файл sessions_fm.\r") +
                                   QString::fromUtf8(error.what()));
    }
    event->accept();
}

// The list lets go of the file before the store closes it.
void MainWindow::closeStore()
{
    requestList->requests().clear();
    store.close();
}

void MainWindow::showAbout()
{
    // Reads the title as it stands now, so the box shows the version set in the constructor along
    // with whatever has changed in the title since.
    Dialogs::current().message(windowTitle() + u'\r' +
                               tr("Утилита, облегчающая работу манеджера по закупкам.") + u'\r');
}

// Goes through close(), so that closeEvent() closes the store and saves the settings just as when
// the user closes the window.
void MainWindow::exitProgram()
{
    close();
}
