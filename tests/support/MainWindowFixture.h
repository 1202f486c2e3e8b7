// The real main window on a request file in a temporary working directory, with the modal
// boxes answered by script.
#pragma once

#include "app/MainWindow.h"
#include "app/list/RequestGrid.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "store/RequestStore.h"
#include "store/file/FileStore.h"
#include "store/search/SearchLimits.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserInput.h"
#include "tests/support/server/TestServer.h"

#include <memory>

class QWidget;

struct MainWindowFixture {
    WorkingDirectory directory;
    ScriptedDialogs dialogs;
    // With TARVELO_TEST_BACKEND=server, start() copies ./db, as the test made it, to the test
    // program's database on the test server (made at the first start, emptied at each) and opens
    // the window on it: the same test then checks the server mode.
    std::unique_ptr<RequestStore> store;
    std::unique_ptr<MainWindow> window;

    // Ends ./db's standing for the server's log.
    ~MainWindowFixture();

    // Creates the request store and the window, which lists the requests at once.
    void start();
    // The same, unless the server refused to make a log of ./db because it holds a value that
    // would change on its way there (a text that is not UTF-8, a date beyond the year 9999, a
    // price that is no number), as tarvelo-new-db --from refuses it; false then, with no window.
    bool tryStart();
    static bool testsTheServer();
    // The same on another request file, or on a server by its URI.
    void startOn(const QString& database);
    // The same with the search index read for a table of any length, once the first list is
    // shown; returns when it answers the list.
    void startWithSearchIndex();
    // The same without waiting: the window shows what it shows at start while the index is read,
    // and the index, once read, reaches it at the next turn of the event loop.
    void startWhileSearchIndexIsRead(SearchLimits limits = {});
    // The Number of every listed request, in list order.
    QList<int> listedNumbers() const;
    // The grid's current row counted from 1, as the user counts; 0 when there is none.
    int currentPosition() const;
    // Makes the row counted from 1 the grid's current one, as a click on it does.
    void moveCursorTo(int position) const;
    // A column of the grid's current request; the list reads it by key if it must.
    FieldValue currentValue(const QString& column) const;
    RequestGrid& grid() const;
    // The list the grid shows: it lists, refreshes and sorts.
    RequestList& list() const;
    // The store, for a test of the request file's own workings; the test fails on a server.
    FileStore& fileStore() const;
    RequestListModel& model() const;
    // How many times the list statement ran since start() returned.
    int listRuns = 0;

private:
    void startWindow();
};
