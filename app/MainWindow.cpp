// The main window's construction and layout, its creation and close handling, the about box
// and exit.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "app/HighlightPanel.h"
#include "app/MainWindowDesign.h"
#include "app/RequestGrid.h"
#include "app/RequestModel.h"
#include "app/SettingsKeys.h"
#include "app/XmlSessions.h"
#include "common/DesignFont.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"
#include "store/RequestStore.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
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
    buildGridMenu();
    resize(MainWindowDesign::Client.width(),
           MainWindowDesign::Client.height() + menuBar()->sizeHint().height());
    setProperty("Position", SettingsKeys::ScreenCentrePlacement);
    registerSessionSettings();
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
    model = new RequestModel(store.list, designedGridColumns(), this);
    model->setObjectName(u"model"_s);
    grid = new RequestGrid(gridPanel);
    grid->setObjectName(u"grid"_s);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->setFixedWidth(12);
    QPalette palette = grid->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    grid->setPalette(palette);
    const QList<GridColumn>& columns = model->columns();
    for (int column = 0; column < columns.size(); ++column) {
        grid->setColumnWidth(column, columns[column].width);
        grid->setColumnHidden(column, !columns[column].visible);
    }
    auto* fill = new QVBoxLayout(gridPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid);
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
    exportAction = menuItem(fileMenu, u"exportAction"_s, tr("Экспорт списка…"));
    fileMenu->addSeparator();
    exitAction = menuItem(fileMenu, u"exitAction"_s, tr("В&ыход"));
    helpMenu = menuBar()->addMenu(tr("&?"));
    helpMenu->setObjectName(u"helpMenu"_s);
    aboutAction = menuItem(helpMenu, u"aboutAction"_s, tr("О программе"));
}

void MainWindow::buildGridMenu()
{
    gridMenu = new QMenu(this);
    gridMenu->setObjectName(u"gridMenu"_s);
    copyReplyLineAction = menuItem(gridMenu, u"copyReplyLineAction"_s,
                                   tr("Копировать Партномер|Наименование|Цену|Сроки"));
    copyPartNumberAndNameAction = menuItem(gridMenu, u"copyPartNumberAndNameAction"_s,
                                           tr("Копировать Партномер|Наименование"));
    copyPartNumberAction =
        menuItem(gridMenu, u"copyPartNumberAction"_s, tr("Копировать Партномер"));
    gridMenuSeparator = menuItem(gridMenu, u"gridMenuSeparator"_s, QString(33, u'-'));
    addRequestAction = menuItem(gridMenu, u"addRequestAction"_s, tr("Добавить"));
    editRequestAction = menuItem(gridMenu, u"editRequestAction"_s, tr("Редактировать"));
    copyRequestAction = menuItem(gridMenu, u"copyRequestAction"_s, tr("Копировать"));
    deleteRequestAction = menuItem(gridMenu, u"deleteRequestAction"_s, tr("Удалить"));
}

void MainWindow::connectHandlers()
{
    connect(exitAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::exitProgram));
    connect(aboutAction, &QAction::triggered, this, guardedSlot(this, &MainWindow::showAbout));
    connect(exportAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::exportListToFile));

    connect(filterPanel, &FilterPanel::textFilterChanged, this,
            guardedSlot(this, &MainWindow::filterTextChanged));
    connect(filterPanel, &FilterPanel::statusFilterChanged, this,
            guardedSlot(this, &MainWindow::statusFilterChanged));
    connect(filterPanel->highlightPanel(), &HighlightPanel::highlightingChanged, this,
            guardedSlot(this, &MainWindow::showChangedHighlighting));

    connect(copyReplyLineAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::copyReplyLine));
    connect(copyPartNumberAndNameAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::copyPartNumberAndName));
    connect(copyPartNumberAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::copyPartNumber));
    connect(addRequestAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::addNewRequest));
    connect(editRequestAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::editCurrentRequest));
    connect(copyRequestAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::copyCurrentRequest));
    connect(deleteRequestAction, &QAction::triggered, this,
            guardedSlot(this, &MainWindow::deleteCurrentRequest));
    grid->viewport()->installEventFilter(this);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu->popup(grid->viewport()->mapToGlobal(at)); });

    connect(&store.list, &Query::reset, this, &MainWindow::showCursorInGrid);
    connect(&store.list, &Query::cursorMoved, this, &MainWindow::showCursorInGrid);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { moveCursorToGridRow(current.row()); });
}

// The grid's selected row is the list's current row, whichever of the two moved.
void MainWindow::showCursorInGrid()
{
    const int row = store.list.recNo() - 1;
    if (row < 0)
        return;
    const int column = std::max(grid->currentIndex().column(), 0);
    const QModelIndex current = model->index(row, column);
    grid->setCurrentIndex(current);
    grid->scrollTo(current);
}

void MainWindow::moveCursorToGridRow(int row)
{
    if (row >= 0)
        store.list.moveTo(row + 1);
}

void MainWindow::centreOnScreen()
{
    const QRect available = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

// A double click edits the current request, also on an empty grid.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded([this] { editCurrentRequest(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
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
    filterPanel->setFocus(Qt::OtherFocusReason);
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
    if (store.list.isOpen())
        store.list.last();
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
