// The main window: it composes the request grid, the list it shows, the filter panel under it with
// the highlight panel, the request commands and the settings, and wires them to the list; the
// main menu offers the export and exit, the request commands and the about box. Its handlers live
// in one file per concern.
#pragma once

#include "app/Highlighting.h"
#include "store/RequestFilter.h"

#include <QMainWindow>

#include <memory>

class FilterPanel;
class QAction;
class QMenu;
class QTabWidget;
class QWidget;
class RequestCommands;
class RequestGrid;
class RequestList;
class RequestStore;
class WindowSettings;
class XmlSessions;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(RequestStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lists the requests by the filter panel's filter; false after a failure it reported.
    bool selectRequests();
    // The filter the filter panel shows.
    RequestFilter currentFilter() const;
    // What the grid paints with, as the highlight panel sets it.
    const Highlighting& highlighting() const;

    // The window's part of the settings file.
    std::unique_ptr<XmlSessions> sessionSettings;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPage();
    void buildGrid();
    void buildFilterPanel();
    void buildMainMenu();
    void connectHandlers();
    void bindKeys();

    void closeStore();
    void showAbout();
    void exitProgram();

    void filterTextChanged();
    void statusFilterChanged();
    void showChangedHighlighting();

    QWidget* centralPanel;
    QTabWidget* pages;
    QWidget* requestsPage;
    QWidget* gridPanel;
    RequestGrid* grid;
    RequestList* requestList;
    FilterPanel* filterPanel;
    RequestCommands* commands;
    std::unique_ptr<WindowSettings> settings;

    QMenu* fileMenu;
    QAction* exitAction;
    QMenu* requestMenu;
    QMenu* helpMenu;
    QAction* aboutAction;
    QAction* findAction;

    RequestStore& store;
    bool m_shown = false;
};
