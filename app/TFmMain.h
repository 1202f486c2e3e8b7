// The main window: the request grid over the list query, the filter panel under it, the main
// menu and the grid's context menu. Its handlers live in one file per concern.
#pragma once

#include "Colors.h"

#include <QMainWindow>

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
class RequestModel;
class Query;
class QComboBox;
class Tdm1;
class XmlSessions;
struct SessionCollection;
struct SessionProperty;

// Fills a drop-down list from a query, reading the column named by the last choice list set up.
void FillComboFromQuery(QComboBox* combo, Query& query);

class TFmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFmMain(Tdm1& dm, QWidget* parent = nullptr);
    ~TFmMain() override;

    // Runs the list query with the current filter inputs; false after a failure it reported.
    bool SelectRequests();
    // Reopens the list with its statement and parameters, keeping the cursor on its request.
    bool RefreshList();
    // Reads the six colours from the stored values and paints the colour labels with them.
    bool LoadColors();

    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QTabWidget* PageControl1;
    QWidget* tbZapr;
    QTableView* GridLists;
    RequestModel* ds1;

    QLabel* Label1;
    QLineEdit* aTXT;
    QLabel* Label2;
    QLineEdit* nTXT;
    QLabel* Label3;
    QLineEdit* wTXT;
    QLabel* Label4;
    QLineEdit* gTXT;
    RadioGroup* rgStatus;
    QCheckBox* cbxPodsvet;
    ClickableLabel* l0;
    ClickableLabel* l1;
    ClickableLabel* l2;
    ClickableLabel* l3;
    ClickableLabel* l4;
    ClickableLabel* ls;
    QPushButton* Button1;

    QMenu* mFile;
    QAction* mExit;
    QMenu* mHelp;
    QAction* mAbout;

    QMenu* m1;
    QAction* mcANCS;
    QAction* mAN;
    QAction* MenuItem1;
    QAction* MenuItem3;
    QAction* mAdd;
    QAction* mEdit;
    QAction* mCopy;
    QAction* mDel;

    std::unique_ptr<XmlSessions> xmlsessions;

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
    void showCursorInGrid();
    void moveCursorToGridRow(int row);
    void centreOnScreen();

    void registerSessionSettings();
    SessionCollection gridColumnsSession();
    SessionProperty pageSideProperty(const QString& name, int designed);
    int windowSideOnScreen(int side, Qt::Orientation orientation) const;
    void buildColourLabels();
    void chooseColour(ColorValue& colour, const QString& storedName);

    void FormCreate();
    void FormShow();
    void FormClose();
    void mAboutClick();
    void mExitClick();

    void aTXTChange();
    void nTXTChange();
    void wTXTChange();
    void gTXTChange();
    void rgStatusClick();
    void Button1Click();

    void cbxPodsvetChange();
    void l0Click();
    void l1Click();
    void l2Click();
    void l3Click();
    void l4Click();
    void lsClick();

    void mcANCSClick();
    void mANClick();
    void MenuItem1Click();

    bool fillChoiceLists();
    void takeOverCurrentRequest(bool withStatus);
    void mAddClick();
    void mEditClick();
    void mCopyClick();
    void mDelClick();

    Tdm1& dm;
    bool m_shown = false;
};
