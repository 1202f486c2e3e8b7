// The settings kept from one run to the next: what the settings storage restores on the first
// show and saves on close, and the show and close handlers around it.
#include "TFmMain.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "RequestModel.h"
#include "Tdm1.h"
#include "XmlSessions.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList PlacementRules{
    u"poDesigned"_s,     u"poDefault"_s,       u"poDefaultPosOnly"_s, u"poDefaultSizeOnly"_s,
    u"poScreenCenter"_s, u"poDesktopCenter"_s, u"poMainFormCenter"_s, u"poOwnerFormCenter"_s};

// A stored integer or Boolean that is no integer counts as 0.
int storedInteger(const QString& text)
{
    return text.trimmed().toInt();
}

// A damaged size must not make a window whose picture alone would take gigabytes, nor a column
// wider than any screen.
constexpr int LargestWindowSide = 8192;
constexpr int WidestColumn = 4096;

int withinReason(int size)
{
    return std::clamp(size, 1, LargestWindowSide);
}

QString writtenBoolean(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

SessionProperty sizeProperty(const QString& name, std::function<int()> read,
                             std::function<void(int)> write)
{
    return {name, [read] { return QString::number(read()); },
            [write](const QString& text) { write(storedInteger(text)); }};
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
        QStringLiteral("\"%1\" is not a valid boolean value").arg(text.left(80)).toStdString());
}

} // namespace

void TFmMain::registerSessionSettings()
{
    xmlsessions->addStoredValue(u"cbxPodsvetChecked"_s, u"False"_s);
    xmlsessions->addStoredValue(u"c0"_s, u"clRed"_s);
    xmlsessions->addStoredValue(u"c1"_s, u"clGreen"_s);
    xmlsessions->addStoredValue(u"c2"_s, u"clGrayText"_s);
    xmlsessions->addStoredValue(u"c3"_s, u"clLime"_s);
    xmlsessions->addStoredValue(u"c4"_s, u"clSkyBlue"_s);
    xmlsessions->addStoredValue(u"cs"_s, u"clSilver"_s);

    xmlsessions->addCollection(gridColumnsSession());
    xmlsessions->addProperty(sizeProperty(
        u"FmMain_Height"_s, [this] { return height(); },
        [this](int value) { resize(width(), withinReason(value)); }));
    xmlsessions->addProperty({u"FmMain_Position"_s,
                              [this] { return property("Position").toString(); },
                              [this](const QString& text) {
                                  for (const QString& rule : PlacementRules) {
                                      if (rule.compare(text, Qt::CaseInsensitive) == 0)
                                          setProperty("Position", rule);
                                  }
                              }});
    xmlsessions->addProperty(sizeProperty(
        u"FmMain_Width"_s, [this] { return width(); },
        [this](int value) { resize(withinReason(value), height()); }));
    // The page control fills the window, so its stored size gives way to the layout.
    xmlsessions->addProperty(sizeProperty(
        u"PageControl1_Width"_s, [this] { return PageControl1->width(); },
        [this](int value) { PageControl1->resize(withinReason(value), PageControl1->height()); }));
    xmlsessions->addProperty(sizeProperty(
        u"PageControl1_Height"_s, [this] { return PageControl1->height(); },
        [this](int value) { PageControl1->resize(PageControl1->width(), withinReason(value)); }));
}

// The grid's columns in the order the user sees them, each with what the user can change.
SessionCollection TFmMain::gridColumnsSession()
{
    const auto logical = [this](int item) {
        return GridLists->horizontalHeader()->logicalIndex(item);
    };
    const auto updated = [this, logical](int item, auto change) {
        GridColumn column = ds1->columns().at(logical(item));
        change(column);
        ds1->setColumn(logical(item), column);
    };
    SessionCollection columns;
    columns.name = u"GridLists_Columns"_s;
    columns.count = [this] { return int(ds1->columns().size()); };
    columns.recreate = [this](int count) { ds1->setColumns(QList<GridColumn>(count)); };
    columns.itemProperties = [this, logical, updated](int item) {
        return QList<SessionProperty>{
            {u"FieldName"_s, [=] { return ds1->columns().at(logical(item)).fieldName; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.fieldName = text.trimmed(); });
             }},
            {u"TitleCaption"_s, [=] { return ds1->columns().at(logical(item)).title; },
             [=](const QString& text) {
                 updated(item, [&](GridColumn& column) { column.title = text.trimmed(); });
             }},
            {u"Visible"_s,
             [=] { return writtenBoolean(!GridLists->isColumnHidden(logical(item))); },
             [=](const QString& text) {
                 GridLists->setColumnHidden(logical(item), storedInteger(text) == 0);
             }},
            {u"Width"_s, [=] { return QString::number(GridLists->columnWidth(logical(item))); },
             [=](const QString& text) {
                 GridLists->setColumnWidth(logical(item),
                                           std::clamp(storedInteger(text), 0, WidestColumn));
             }},
        };
    };
    return columns;
}

void TFmMain::FormShow()
{
    cbxPodsvet->setChecked(storedTick(xmlsessions->storedValue(u"cbxPodsvetChecked"_s)));
}

void TFmMain::FormClose()
{
    dm.C1.close();
    xmlsessions->setStoredValue(u"cbxPodsvetChecked"_s, cbxPodsvet->isChecked() ? u"-1"_s : u"0"_s);
}
