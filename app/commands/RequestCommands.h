// The commands on the listed requests: the three copies of the current request to the
// clipboard; adding, editing, copying and deleting a request in the editor; undoing those writes
// of the session, the newest first; and the export of the list. It owns their actions, the grid's
// context menu and the main menu's items that offer them, and their keys.
#pragma once

#include <QObject>

#include <optional>

class QAction;
class QMenu;
class QWidget;
class RequestEditor;
class RequestGrid;
class RequestList;
class RequestStore;
class UndoHistory;
struct ListedRequest;
struct ShownRequest;

class RequestCommands : public QObject
{
    Q_OBJECT

public:
    // The window parents the editor and the file dialogs; the commands act on the list's current
    // request, which the grid shows.
    RequestCommands(RequestStore& store, RequestList& list, RequestGrid& grid, QWidget& window);

    QAction* exportAction() const { return m_exportAction; }
    // Puts every command in the menu, each with its key.
    void fillRequestMenu(QMenu& menu);

private:
    void buildGridMenu();
    void connectActions();
    void bindKeys();

    void copyReplyLine();
    void copyPartNumberAndName();
    void copyPartNumber();
    QString currentText(const QString& column) const;

    void addNewRequest();
    void editCurrentRequest();
    void copyCurrentRequest();
    void deleteCurrentRequest();
    std::optional<ListedRequest> readCurrentRequest() const;
    bool stillAsListed(const ListedRequest& listed);
    void showChangedElsewhere();
    bool fillChoiceLists(RequestEditor& editor);
    ShownRequest currentShownRequest(bool withStatus) const;

    void undoLastWrite();

    void exportListToFile();

    RequestStore& m_store;
    RequestList& m_list;
    RequestGrid& m_grid;
    QWidget& m_window;

    QAction* m_exportAction;
    QMenu* m_gridMenu;
    QAction* m_copyReplyLineAction;
    QAction* m_copyPartNumberAndNameAction;
    QAction* m_copyPartNumberAction;
    QAction* m_addRequestAction;
    QAction* m_editRequestAction;
    QAction* m_copyRequestAction;
    QAction* m_deleteRequestAction;
    QAction* m_undoAction;
    UndoHistory* m_undoHistory;
};
