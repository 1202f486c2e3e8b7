// The settings kept from one run to the next: what the settings storage restores on the first
// show and saves on close, and the show and close handlers around it.
#include "app/MainWindow.h"

#include "app/FilterPanel.h"
#include "app/GridColumns.h"
#include "app/HighlightPanel.h"
#include "app/MainWindowDesign.h"
#include "app/RequestGrid.h"
#include "app/RequestListModel.h"
#include "app/SettingsKeys.h"
#include "app/XmlSessions.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "store/RequestStore.h"

#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTabWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList PlacementRules{SettingsKeys::DesignedPlacement,
                                 SettingsKeys::DefaultPlacement,
                                 SettingsKeys::DefaultPositionOnlyPlacement,
                                 SettingsKeys::DefaultSizeOnlyPlacement,
                                 SettingsKeys::ScreenCentrePlacement,
                                 SettingsKeys::DesktopCentrePlacement,
                                 SettingsKeys::MainFormCentrePlacement,
                                 SettingsKeys::OwnerFormCentrePlacement};

// A stored integer or Boolean that is no integer counts as 0.
int storedInteger(const QString& text)
{
    return text.trimmed().toInt();
}

// A stored size that is no positive integer gives the designed one.
int storedSide(const QString& text, int designed)
{
    bool isNumber = false;
    const int side = text.trimmed().toInt(&isNumber);
    return isNumber && side > 0 ? side : designed;
}

// A stored column width that is no positive integer within the screen's width would hide the
// column or push the others off the screen: the column then has its designed width.
int storedColumnWidth(const QString& text, int designed, int widest)
{
    bool isNumber = false;
    const int width = text.trimmed().toInt(&isNumber);
    return isNumber && width > 0 && width <= widest ? width : designed;
}

QString writtenBoolean(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

// "True", "false" in any case, or a number (not 0 is ticked); anything else is an error.
bool storedTick(const QString& text)
{
    bool isNumber = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &isNumber);
    if (isNumber)
        return number != 0;
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    throw std::runtime_error(
        MainWindow::tr("\"%1\" is not a valid boolean value").arg(text.left(80)).toStdString());
}

} // namespace

void MainWindow::registerSessionSettings()
{
    sessionSettings->addStoredValue(SettingsKeys::HighlightChecked, SettingsKeys::DefaultTick);
    sessionSettings->addCollection(gridColumnsSession());
    // The window takes the stored size exactly when it fits, so a size the user did not change
    // is written back as it was read.
    sessionSettings->addProperty(
        {SettingsKeys::WindowHeight, [this] { return QString::number(height()); },
         [this](const QString& text) {
             resize(width(), windowSideOnScreen(storedSide(text, MainWindowDesign::Window.height()),
                                                Qt::Vertical));
         }});
    sessionSettings->addProperty({SettingsKeys::WindowPosition,
                                  [this] { return property("Position").toString(); },
                                  [this](const QString& text) {
                                      for (const QString& rule : PlacementRules) {
                                          if (rule.compare(text, Qt::CaseInsensitive) == 0)
                                              setProperty("Position", rule);
                                      }
                                  }});
    sessionSettings->addProperty(
        {SettingsKeys::WindowWidth, [this] { return QString::number(width()); },
         [this](const QString& text) {
             resize(windowSideOnScreen(storedSide(text, MainWindowDesign::Window.width()),
                                       Qt::Horizontal),
                    height());
         }});
    // The page control fills the window, so its stored size gives way to the layout and is
    // written back as it was read.
    sessionSettings->addProperty(
        pageSideProperty(SettingsKeys::PageWidth, MainWindowDesign::PageControl.width()));
    sessionSettings->addProperty(
        pageSideProperty(SettingsKeys::PageHeight, MainWindowDesign::PageControl.height()));
}

SessionProperty MainWindow::pageSideProperty(const QString& name, int designed)
{
    const auto stored = std::make_shared<QString>(QString::number(designed));
    return {name, [stored] { return *stored; },
            [stored, designed](const QString& text) {
                *stored = QString::number(storedSide(text, designed));
            }};
}

// Within the screen's available area, so that the title and menu bars stay on it, and at least
// the window's minimum.
int MainWindow::windowSideOnScreen(int side, Qt::Orientation orientation) const
{
    const QSize frame = frameGeometry().size() - size();
    const QSize room = screen()->availableGeometry().size() - frame;
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    return orientation == Qt::Vertical ? std::max(std::min(side, room.height()), least.height())
                                       : std::max(std::min(side, room.width()), least.width());
}

// The grid's columns in the order the user sees them, each with what the user can change.
SessionCollection MainWindow::gridColumnsSession()
{
    const auto logical = [this](int item) { return grid->horizontalHeader()->logicalIndex(item); };
    const auto updated = [this, logical](int item, auto change) {
        GridColumn column = grid->requests().columns().at(logical(item));
        change(column);
        grid->requests().setColumn(logical(item), column);
    };
    SessionCollection columns;
    columns.name = SettingsKeys::GridColumns;
    columns.count = [this] { return int(grid->requests().columns().size()); };
    columns.recreate = [this](int count) { grid->requests().setColumns(QList<GridColumn>(count)); };
    columns.itemProperties = [this, logical, updated](int item) {
        return QList<SessionProperty>{
            {SettingsKeys::ColumnFieldName,
             [=] { return grid->requests().columns().at(logical(item)).fieldName; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.fieldName = text.trimmed(); });
             }},
            {SettingsKeys::ColumnTitle,
             [=] { return grid->requests().columns().at(logical(item)).title; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.title = text.trimmed(); });
             }},
            {SettingsKeys::ColumnVisible,
             [=] { return writtenBoolean(!grid->isColumnHidden(logical(item))); },
             [=](const QString& text) {
                 grid->setColumnHidden(logical(item), storedInteger(text) == 0);
             }},
            // A hidden column shows no width; the one it has when shown again is kept with it.
            {SettingsKeys::ColumnWidth,
             [=] {
                 return QString::number(grid->isColumnHidden(logical(item))
                                            ? grid->requests().columns().at(logical(item)).width
                                            : grid->columnWidth(logical(item)));
             },
             [=](const QString& text) {
                 const int width = storedColumnWidth(
                     text,
                     designedColumnWidth(grid->requests().columns().at(logical(item)).fieldName),
                     screen()->availableGeometry().width());
                 updated(item, [&](GridColumn& column) { column.width = width; });
                 grid->setColumnWidth(logical(item), width);
             }},
        };
    };
    return columns;
}

void MainWindow::restoreHighlighting()
{
    filterPanel->highlightPanel()->setSwitchedOn(
        storedTick(sessionSettings->storedValue(SettingsKeys::HighlightChecked)));
}

// The list lets go of the file before the store closes it.
void MainWindow::closeStoreAndKeepHighlighting()
{
    grid->requests().clear();
    store.connection.close();
    sessionSettings->setStoredValue(SettingsKeys::HighlightChecked,
                                    filterPanel->highlightPanel()->isSwitchedOn()
                                        ? SettingsKeys::Ticked
                                        : SettingsKeys::Unticked);
}
