// The main window: the request grid over the list query, the filter panel under it, the main
// menu and the grid's context menu. Its handlers live in one file per concern.
#pragma once

#include "app/Highlighting.h"
#include "store/RequestFilter.h"

#include <QMainWindow>

#include <memory>

class FilterPanel;
class QAction;
class QMenu;
class QTabWidget;
class QTableView;
class QWidget;
class RequestModel;
class Query;
class RequestEditor;
class RequestStore;
class XmlSessions;
struct ExportColumn;
struct ShownRequest;
struct SessionCollection;
struct SessionProperty;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(RequestStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the list query with the current filter inputs; false after a failure it reported.
    bool selectRequests();
    // The filter the filter panel shows.
    RequestFilter currentFilter() const;
    // Reopens the list with its statement and parameters, keeping the cursor on its request.
    bool refreshList();
    // What the grid paints with, as the highlight panel sets it.
    const Highlighting& highlighting() const;

    // The window's part of the settings file.
    std::unique_ptr<XmlSessions> sessionSettings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPage();
    void buildGrid();
    void buildFilterPanel();
    void buildMainMenu();
    void buildGridMenu();
    void connectHandlers();
    void bindKeys();
    void showCursorInGrid();
    void moveCursorToGridRow(int row);
    void centreOnScreen();

    void registerSessionSettings();
    SessionCollection gridColumnsSession();
    SessionProperty pageSideProperty(const QString& name, int designed);
    int windowSideOnScreen(int side, Qt::Orientation orientation) const;

    void listRequestsAtStart();
    void restoreHighlighting();
    void closeStoreAndKeepHighlighting();
    void showAbout();
    QList<ExportColumn> exportedColumns() const;
    void exportListToFile();
    void exitProgram();

    void filterTextChanged();
    void statusFilterChanged();
    void showChangedHighlighting();

    void copyReplyLine();
    void copyPartNumberAndName();
    void copyPartNumber();

    bool fillChoiceLists(RequestEditor& editor);
    ShownRequest currentShownRequest(bool withStatus) const;
    void addNewRequest();
    void editCurrentRequest();
    void copyCurrentRequest();
    void deleteCurrentRequest();

    FilterPanel* filterPanel;
    QWidget* centralPanel;
    QWidget* gridPanel;
    QTabWidget* pages;
    QWidget* requestsPage;
    QTableView* grid;
    RequestModel* model;

    QMenu* fileMenu;
    QAction* exportAction;
    QAction* exitAction;
    QMenu* helpMenu;
    QAction* aboutAction;
    QAction* findAction;

    QMenu* gridMenu;
    QAction* copyReplyLineAction;
    QAction* copyPartNumberAndNameAction;
    QAction* copyPartNumberAction;
    QAction* gridMenuSeparator;
    QAction* addRequestAction;
    QAction* editRequestAction;
    QAction* copyRequestAction;
    QAction* deleteRequestAction;

    RequestStore& store;
    bool m_shown = false;
};
