// The main window's construction and layout, its creation and close handling, the about box
// and exit.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "app/HighlightPanel.h"
#include "app/ListCursor.h"
#include "app/MainWindowDesign.h"
#include "app/RequestCommands.h"
#include "app/RequestGrid.h"
#include "app/RequestListModel.h"
#include "app/SettingsKeys.h"
#include "app/WindowSettings.h"
#include "app/XmlSessions.h"
#include "common/DesignFont.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"
#include "store/DbError.h"
#include "store/RequestStore.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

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
    settings = std::make_unique<WindowSettings>(*sessionSettings, *this, *grid,
                                                *filterPanel->highlightPanel());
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
    auto* page = new QVBoxLayout(requestsPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(gridPanel, 1);
}

void MainWindow::buildGrid()
{
    grid = named(new RequestGrid(store, gridPanel), u"grid"_s);
    auto* fill = new QVBoxLayout(gridPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid);
    commands = new RequestCommands(store, *grid, *this);
}

// After the grid, so that the grid comes before the filters in the Tab order; the grid paints with
// the highlighting of the panel.
void MainWindow::buildFilterPanel()
{
    filterPanel = new FilterPanel(*sessionSettings, requestsPage);
    requestsPage->layout()->addWidget(filterPanel);
    grid->setItemDelegate(
        new StatusColourDelegate(filterPanel->highlightPanel()->highlighting(), grid));
}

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
    connect(exitAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::exitProgram));
    connect(aboutAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::showAbout));

    connect(filterPanel, &FilterPanel::textFilterChanged, this,
            guardedSlot(this, &MainWindow::filterTextChanged));
    connect(filterPanel, &FilterPanel::statusFilterChanged, this,
            guardedSlot(this, &MainWindow::statusFilterChanged));
    connect(filterPanel->highlightPanel(), &HighlightPanel::highlightingChanged, this,
            guardedSlot(this, &MainWindow::showChangedHighlighting));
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
    guarded([this] { settings->restore(); });
    guarded([this] { settings->restoreHighlightSwitch(); });
    centreOnScreen();
    grid->scrollTo(grid->currentIndex());
    filterPanel->setFocus(Qt::OtherFocusReason);
}

// Settings that cannot be written (a read-only directory) are reported, and the window closes
// all the same.
void MainWindow::closeEvent(QCloseEvent* event)
{
    guarded([this] { closeStore(); });
    try {
        settings->save();
    } catch (const std::exception& error) {
        Dialogs::current().message(tr("Настройки не сохранены в файл sessions_fm.\r") +
                                   QString::fromUtf8(error.what()));
    }
    event->accept();
}

void MainWindow::listRequestsAtStart()
{
    setWindowTitle(tr("Тарвело  0.0.5a"));
    followConnection();
    try {
        store.open();
    } catch (const StoreUnreachable& error) {
        Dialogs::current().message(tr("Нет связи с сервером базы данных. Список появится, "
                                      "когда сервер ответит.") +
                                   u'\r' + QString::fromUtf8(error.what()));
        return;
    }
    if (!grid->listNewestFirst(currentFilter()))
        Dialogs::current().message(tr("Ошибка при выполнении процедуры выборки!"));
    grid->cursor().moveToLastRow();
}

// The list lets go of the file before the store closes it.
void MainWindow::closeStore()
{
    grid->requests().clear();
    store.close();
}

// The title says while the server cannot be reached: the list is not live then.
void MainWindow::followConnection()
{
    const QString title = windowTitle();
    connect(&store, &RequestStore::connectionLost, this,
            [this, title] { setWindowTitle(title + tr(" — нет связи с сервером")); });
    connect(&store, &RequestStore::connectionRestored, this,
            [this, title] { setWindowTitle(title); });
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
