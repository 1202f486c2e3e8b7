// What the main window keeps in the settings file from one run to the next: its size and
// placement, the page's size, the grid's columns as the user arranged them, and the highlight
// switch. The window restores them on its first show and saves them on close.
#pragma once

#include <Qt>

class HighlightPanel;
class QMainWindow;
class QString;
class RequestGrid;
class RequestList;
class XmlSessions;
struct SessionCollection;
struct SessionProperty;

class WindowSettings
{
public:
    // Registers every setting with the storage. The grid shows the list's columns; the list keeps
    // its order.
    WindowSettings(XmlSessions& storage, QMainWindow& window, RequestGrid& grid, RequestList& list,
                   HighlightPanel& highlight);

    // Each throws what the storage throws; a stored switch that is no Boolean throws too.
    void restore();
    void restoreHighlightSwitch();
    void save();

private:
    void registerSettings();
    SessionCollection gridColumnsSession();
    SessionProperty pageSideProperty(const QString& name, int designed);
    int windowSideOnScreen(int side, Qt::Orientation orientation) const;

    XmlSessions& m_storage;
    QMainWindow& m_window;
    RequestGrid& m_grid;
    RequestList& m_list;
    HighlightPanel& m_highlight;
};
