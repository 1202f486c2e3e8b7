// The main window: the request grid over the listed requests, the filter panel under it, the main
// menu and the grid's context menu. Its handlers live in one file per concern.
#pragma once

#include "app/Highlighting.h"
#include "store/RequestFilter.h"

#include <QMainWindow>

#include <array>
#include <memory>

class ClickableLabel;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class RadioGroup;
class RequestCommands;
class RequestGrid;
class RequestStore;
class XmlSessions;
struct SessionCollection;
struct SessionProperty;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(RequestStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lists the requests by the current filter inputs; false after a failure it reported.
    bool selectRequests();
    // The filter the filter panel shows.
    RequestFilter currentFilter() const;
    // Reads the six colours from the stored values and paints the colour labels with them.
    bool loadColours();
    const Highlighting& highlighting() const { return m_highlighting; }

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
    void focusPartNumberFilter();
    void centreOnScreen();

    void registerSessionSettings();
    SessionCollection gridColumnsSession();
    SessionProperty pageSideProperty(const QString& name, int designed);
    int windowSideOnScreen(int side, Qt::Orientation orientation) const;
    void buildColourLabels();
    std::array<ClickableLabel*, Highlighting::ColourCount> colourLabels() const;

    void listRequestsAtStart();
    void restoreHighlighting();
    void closeStoreAndKeepHighlighting();
    void showAbout();
    void exitProgram();

    void filterTextChanged();
    void statusFilterChanged();
    void clearFilters();

    void highlightToggled();
    // Lets the user choose the colour at a label's place and keeps it in the stored values.
    void chooseColour(int place);

    QWidget* filterPanel;
    QWidget* centralPanel;
    QWidget* gridPanel;
    QTabWidget* pages;
    QWidget* requestsPage;
    RequestGrid* grid;
    RequestCommands* commands;

    QLabel* partNumberLabel;
    QLineEdit* partNumberFilter;
    QLabel* nameLabel;
    QLineEdit* nameFilter;
    QLabel* customerLabel;
    QLineEdit* customerFilter;
    QLabel* supplierLabel;
    QLineEdit* supplierFilter;
    RadioGroup* statusFilter;
    QCheckBox* highlightCheck;
    // The colour labels of the status codes 0 to 4.
    std::array<ClickableLabel*, 5> statusColourLabels{};
    ClickableLabel* selectionColourLabel;
    QPushButton* clearFiltersButton;

    QMenu* fileMenu;
    QAction* exitAction;
    QMenu* helpMenu;
    QAction* aboutAction;
    QAction* findAction;

    RequestStore& store;
    Highlighting m_highlighting;
    bool m_shown = false;
};
