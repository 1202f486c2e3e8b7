// The names written in the settings file sessions_fm: its file name, elements, attributes and the
// values whose spelling other versions of the program read. They are stored data, so they keep
// their spelling whatever the code around them is called.
#pragma once

#include <QString>

namespace SettingsKeys {

using namespace Qt::Literals::StringLiterals;

inline const QString FileName = u"sessions_fm"_s;
inline const QString RootElement = u"CONFIG"_s;
// The main window's section: one element per dot-separated part.
inline const QString MainWindowSection = u"TApplication.FmMain"_s;

// Stored values of the main window: the highlighting tick and the six colours.
inline const QString HighlightChecked = u"cbxPodsvetChecked"_s;
inline const QString StatusColour0 = u"c0"_s;
inline const QString StatusColour1 = u"c1"_s;
inline const QString StatusColour2 = u"c2"_s;
inline const QString StatusColour3 = u"c3"_s;
inline const QString StatusColour4 = u"c4"_s;
inline const QString SelectionColour = u"cs"_s;
inline const QString DefaultStatusColour0 = u"clRed"_s;
inline const QString DefaultStatusColour1 = u"clGreen"_s;
inline const QString DefaultStatusColour2 = u"clGrayText"_s;
inline const QString DefaultStatusColour3 = u"clLime"_s;
inline const QString DefaultStatusColour4 = u"clSkyBlue"_s;
inline const QString DefaultSelectionColour = u"clSilver"_s;

// Written values of the highlighting tick.
inline const QString Ticked = u"-1"_s;
inline const QString Unticked = u"0"_s;
inline const QString DefaultTick = u"False"_s;

// The window's size and placement, and the page control's size.
inline const QString WindowHeight = u"FmMain_Height"_s;
inline const QString WindowPosition = u"FmMain_Position"_s;
inline const QString WindowWidth = u"FmMain_Width"_s;
inline const QString PageWidth = u"PageControl1_Width"_s;
inline const QString PageHeight = u"PageControl1_Height"_s;

// The grid's columns: a collection element with "<name>.Count" beside it and one
// "Item<n>_<property>" attribute per column and property.
inline const QString GridColumns = u"GridLists_Columns"_s;
inline const QString CountSuffix = u".Count"_s;
inline const QString ItemPrefix = u"Item"_s;
inline const QString ColumnFieldName = u"FieldName"_s;
inline const QString ColumnTitle = u"TitleCaption"_s;
inline const QString ColumnVisible = u"Visible"_s;
inline const QString ColumnWidth = u"Width"_s;

// The grid's order: a column's field name and the direction, "Art ASC" or "Art DESC"; the stored
// order is written as NONE, and any text that is neither reads as the stored order.
inline const QString GridOrder = u"GridLists_Sort"_s;
inline const QString AscendingOrder = u"ASC"_s;
inline const QString DescendingOrder = u"DESC"_s;
inline const QString StoredOrder = u"NONE"_s;

// The window placement rules the Position attribute may name.
inline const QString DesignedPlacement = u"poDesigned"_s;
inline const QString DefaultPlacement = u"poDefault"_s;
inline const QString DefaultPositionOnlyPlacement = u"poDefaultPosOnly"_s;
inline const QString DefaultSizeOnlyPlacement = u"poDefaultSizeOnly"_s;
inline const QString ScreenCentrePlacement = u"poScreenCenter"_s;
inline const QString DesktopCentrePlacement = u"poDesktopCenter"_s;
inline const QString MainFormCentrePlacement = u"poMainFormCenter"_s;
inline const QString OwnerFormCentrePlacement = u"poOwnerFormCenter"_s;

} // namespace SettingsKeys
