#include "app/settings/WindowSettings.h"

#include "app/HighlightPanel.h"
#include "app/MainWindowDesign.h"
#include "app/list/GridColumns.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/XmlSessions.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QScreen>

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
        QCoreApplication::translate("WindowSettings", "\"%1\" is not a valid boolean value")
            .arg(text.left(80))
            .toStdString());
}

QString writtenOrder(const ListOrder& order)
{
    if (order.isStored())
        return SettingsKeys::StoredOrder;
    return order.column + u' ' +
           (order.descending ? SettingsKeys::DescendingOrder : SettingsKeys::AscendingOrder);
}

// "<field name> <direction>"; anything else is the stored order.
ListOrder storedOrder(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.lastIndexOf(u' ');
    const QString column = trimmed.left(space).trimmed();
    const QString direction = trimmed.mid(space + 1);
    if (space < 0 || column.isEmpty())
        return {};
    if (direction.compare(SettingsKeys::AscendingOrder, Qt::CaseInsensitive) == 0)
        return {column, false};
    if (direction.compare(SettingsKeys::DescendingOrder, Qt::CaseInsensitive) == 0)
        return {column, true};
    return {};
}

} // namespace

WindowSettings::WindowSettings(XmlSessions& storage, QMainWindow& window, RequestGrid& grid,
                               RequestList& list, HighlightPanel& highlight)
    : m_storage(storage), m_window(window), m_grid(grid), m_list(list), m_highlight(highlight)
{
    registerSettings();
}

void WindowSettings::registerSettings()
{
    m_storage.addStoredValue(SettingsKeys::HighlightChecked, SettingsKeys::DefaultTick);
    m_storage.addCollection(gridColumnsSession());
    // After the columns, whose titles show the order.
    m_storage.addProperty({SettingsKeys::GridOrder, [this] { return writtenOrder(m_list.order()); },
                           [this](const QString& text) { m_list.sortBy(storedOrder(text)); }});
    // The window takes the stored size exactly when it fits, so a size the user did not change
    // is written back as it was read.
    m_storage.addProperty(
        {SettingsKeys::WindowHeight, [this] { return QString::number(m_window.height()); },
         [this](const QString& text) {
             m_window.resize(m_window.width(),
                             windowSideOnScreen(storedSide(text, MainWindowDesign::Window.height()),
                                                Qt::Vertical));
         }});
    m_storage.addProperty({SettingsKeys::WindowPosition,
                           [this] { return m_window.property("Position").toString(); },
                           [this](const QString& text) {
                               for (const QString& rule : PlacementRules) {
                                   if (rule.compare(text, Qt::CaseInsensitive) == 0)
                                       m_window.setProperty("Position", rule);
                               }
                           }});
    m_storage.addProperty(
        {SettingsKeys::WindowWidth, [this] { return QString::number(m_window.width()); },
         [this](const QString& text) {
             m_window.resize(windowSideOnScreen(storedSide(text, MainWindowDesign::Window.width()),
                                                Qt::Horizontal),
                             m_window.height());
         }});
    // The page control fills the window, so its stored size gives way to the layout and is
    // written back as it was read.
    m_storage.addProperty(
        pageSideProperty(SettingsKeys::PageWidth, MainWindowDesign::PageControl.width()));
    m_storage.addProperty(
        pageSideProperty(SettingsKeys::PageHeight, MainWindowDesign::PageControl.height()));
}

SessionProperty WindowSettings::pageSideProperty(const QString& name, int designed)
{
    const auto stored = std::make_shared<QString>(QString::number(designed));
    return {name, [stored] { return *stored; },
            [stored, designed](const QString& text) {
                *stored = QString::number(storedSide(text, designed));
            }};
}

// Within the screen's available area, so that the title and menu bars stay on it, and at least
// the window's minimum.
int WindowSettings::windowSideOnScreen(int side, Qt::Orientation orientation) const
{
    const QSize frame = m_window.frameGeometry().size() - m_window.size();
    const QSize room = m_window.screen()->availableGeometry().size() - frame;
    const QSize least = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
    return orientation == Qt::Vertical ? std::max(std::min(side, room.height()), least.height())
                                       : std::max(std::min(side, room.width()), least.width());
}

// The grid's columns in the order the user sees them, each with what the user can change.
SessionCollection WindowSettings::gridColumnsSession()
{
    const auto logical = [this](int item) { return m_grid.horizontalHeader()->logicalIndex(item); };
    const auto updated = [this, logical](int item, auto change) {
        GridColumn column = m_list.requests().columns().at(logical(item));
        change(column);
        m_list.requests().setColumn(logical(item), column);
    };
    SessionCollection columns;
    columns.name = SettingsKeys::GridColumns;
    columns.count = [this] { return int(m_list.requests().columns().size()); };
    columns.recreate = [this](int count) {
        m_list.requests().setColumns(QList<GridColumn>(count));
    };
    columns.itemProperties = [this, logical, updated](int item) {
        return QList<SessionProperty>{
            {SettingsKeys::ColumnFieldName,
             [=] { return m_list.requests().columns().at(logical(item)).fieldName; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.fieldName = text.trimmed(); });
             }},
            {SettingsKeys::ColumnTitle,
             [=] { return m_list.requests().columns().at(logical(item)).title; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.title = text.trimmed(); });
             }},
            {SettingsKeys::ColumnVisible,
             [=] { return writtenBoolean(!m_grid.isColumnHidden(logical(item))); },
             [=](const QString& text) {
                 m_grid.setColumnHidden(logical(item), storedInteger(text) == 0);
             }},
            // A hidden column shows no width; the one it has when shown again is kept with it.
            {SettingsKeys::ColumnWidth,
             [=] {
                 return QString::number(m_grid.isColumnHidden(logical(item))
                                            ? m_list.requests().columns().at(logical(item)).width
                                            : m_grid.columnWidth(logical(item)));
             },
             [=](const QString& text) {
                 const int width = storedColumnWidth(
                     text,
                     designedColumnWidth(m_list.requests().columns().at(logical(item)).fieldName),
                     m_window.screen()->availableGeometry().width());
                 updated(item, [&](GridColumn& column) { column.width = width; });
                 m_grid.setColumnWidth(logical(item), width);
             }},
        };
    };
    return columns;
}

void WindowSettings::restore()
{
    m_storage.restore();
}

void WindowSettings::restoreHighlightSwitch()
{
    m_highlight.setSwitchedOn(storedTick(m_storage.storedValue(SettingsKeys::HighlightChecked)));
}

void WindowSettings::save()
{
    m_storage.setStoredValue(SettingsKeys::HighlightChecked, m_highlight.isSwitchedOn()
                                                                 ? SettingsKeys::Ticked
                                                                 : SettingsKeys::Unticked);
    m_storage.save();
}
