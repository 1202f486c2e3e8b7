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
class QTableView;
class QWidget;
class RadioGroup;
class ListCursor;
class RequestListModel;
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

    // Lists the requests by the current filter inputs; false after a failure it reported.
    bool selectRequests();
    // The filter the filter panel shows.
    RequestFilter currentFilter() const;
    // Lists again by the last filter, keeping the cursor on its request.
    bool refreshList();
    // Shows afresh a request another copy of the program has changed or deleted since it was
    // listed, and says so.
    void showChangedElsewhere();
    // Reads the six colours from the stored values and paints the colour labels with them.
    bool loadColours();
    const Highlighting& highlighting() const { return m_highlighting; }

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
    QList<ExportColumn> exportedColumns() const;
    void exportListToFile();
    void exitProgram();

    void filterTextChanged();
    void statusFilterChanged();
    void clearFilters();

    void highlightToggled();
    // Lets the user choose the colour at a label's place and keeps it in the stored values.
    void chooseColour(int place);

    // A column of the current request as text; none when the list is empty.
    QString currentText(const QString& column) const;
    void copyReplyLine();
    void copyPartNumberAndName();
    void copyPartNumber();

    bool fillChoiceLists(RequestEditor& editor);
    ShownRequest currentShownRequest(bool withStatus) const;
    void addNewRequest();
    void editCurrentRequest();
    void copyCurrentRequest();
    void deleteCurrentRequest();

    QWidget* filterPanel;
    QWidget* centralPanel;
    QWidget* gridPanel;
    QTabWidget* pages;
    QWidget* requestsPage;
    QTableView* grid;
    RequestListModel* model;
    std::unique_ptr<ListCursor> cursor;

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
    Highlighting m_highlighting;
    bool m_shown = false;
};
