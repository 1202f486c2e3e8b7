// Ctrl+Z takes back the session's adds, copies, edits and deletes, the newest first: every stored
// byte comes back, a request another copy of the program has touched since is left alone, and a
// file held by another program keeps the undo for later.
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/EditorInput.h"
#include "tests/support/FileHolder.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

enum class Write { Add, Copy, Edit, Delete };
Q_DECLARE_METATYPE(Write)

namespace {

const QString Refused = u"Отмена невозможна: запрос изменён или удалён в другой копии программы."_s;
const QString WriteFailed = u"Ошибка записи данных в БД!"_s;
const QString DeleteFailed = u"Ошибка удаления данных из БД!"_s;

// A value as the file stores it: its storage class and its bytes, a real by the bits of its
// double.
QString exactValue(sqlite3_stmt* statement, int column)
{
    const auto bytes = [statement, column] {
        return QString::fromLatin1(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                       sqlite3_column_bytes(statement, column))
                .toHex());
    };
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return u"null"_s;
    case SQLITE_INTEGER:
        return u"integer "_s + QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        const double real = sqlite3_column_double(statement, column);
        return u"real "_s +
               QString::fromLatin1(
                   QByteArray(reinterpret_cast<const char*>(&real), sizeof real).toHex());
    }
    case SQLITE_TEXT:
        return u"text "_s + bytes();
    default:
        return u"blob "_s + bytes();
    }
}

// Every row of the table, every column of it exactly as stored, read apart from the program.
QStringList storedTable()
{
    updateDbFromLog();
    sqlite3* database = nullptr;
    sqlite3_open("db", &database);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "select * from T1 order by Number", -1, &statement, nullptr);
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.append(exactValue(statement, column));
        rows.append(row.join(u" | "_s));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// Requests 1 to 3, each with what the editor cannot show as it is: a text that is not UTF-8, a
// blob, reals the editor rounds, NULLs, and a column of the table the program knows nothing of.
// A server log holds texts in UTF-8 only, and tarvelo-new-db refuses others: there the texts are
// odd but UTF-8.
void storeAwkwardRequests()
{
    createRequestTable();
    insertRequests({Request().with(&Request::partNumber, u"A1"_s),
                    Request().with(&Request::partNumber, u"A2"_s),
                    Request().with(&Request::partNumber, u"A3"_s)});
    execSql(u"alter table T1 add column Note"_s);
    const bool utf8Only = MainWindowFixture::testsTheServer();
    execSql(u"update T1 set Name = %1, NameInd = %2, Gde = NULL, Valuta = NULL, DateP = NULL, "
            u"PriceZ = 12.345678901234567, PriceP = -0.1, Srok = %3, Note = x'cafe'"_s.arg(
                utf8Only ? u"'F\u00a0lt'"_s : u"cast(x'46ff6c74' as text)"_s,
                utf8Only ? u"' f '"_s : u"cast(x'66ff' as text)"_s,
                utf8Only ? u"x'0a0a'"_s : u"x'00ff0a'"_s));
}

void startShown(MainWindowFixture& fixture)
{
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
}

QAction* action(const MainWindowFixture& fixture, const QString& name)
{
    return child<QAction>(*fixture.window, name);
}

// As the user does: into the window, then the keys.
void press(QWidget* focus, const QKeySequence& keys)
{
    focus->activateWindow();
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keySequence(focus, keys);
}

void pressUndo(const MainWindowFixture& fixture)
{
    press(&fixture.grid(), QKeySequence(u"Ctrl+Z"_s));
}

// Makes the write on the grid's current request, or a new one, as the user does.
void perform(MainWindowFixture& fixture, Write write)
{
    ScriptedDialogs& dialogs = fixture.dialogs;
    switch (write) {
    case Write::Add:
        dialogs.modalScripts.append([](QDialog& editor) { typeRequestAndConfirm(editor, u"N"_s); });
        action(fixture, u"addRequestAction"_s)->trigger();
        return;
    case Write::Copy:
        dialogs.modalScripts.append(
            [](QDialog& editor) { child<QPushButton>(editor, u"okButton"_s)->click(); });
        action(fixture, u"copyRequestAction"_s)->trigger();
        return;
    case Write::Edit:
        dialogs.modalScripts.append([](QDialog& editor) { typeRequestAndConfirm(editor, u"E"_s); });
        action(fixture, u"editRequestAction"_s)->trigger();
        return;
    case Write::Delete:
        dialogs.questionAnswers.append(true);
        action(fixture, u"deleteRequestAction"_s)->trigger();
        return;
    }
}

// The messages shown, leaving out the editor windows and the delete question.
QStringList messagesShown(const MainWindowFixture& fixture)
{
    QStringList messages;
    for (const QString& text : fixture.dialogs.shown) {
        if (!text.startsWith(u"window: "_s) && !text.startsWith(u"question: "_s))
            messages.append(text);
    }
    return messages;
}

int currentKey(const MainWindowFixture& fixture)
{
    return int(fixture.model().key(fixture.currentPosition() - 1));
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoPutsBackEveryStoredByte_data();
    void undoPutsBackEveryStoredByte();
    void undoesTheSessionNewestFirstBackToItsStart();
    void editThatChangesNothingLeavesNothingToUndo_data();
    void editThatChangesNothingLeavesNothingToUndo();
    void requestTouchedElsewhereIsNotUndone_data();
    void requestTouchedElsewhereIsNotUndone();
    void heldFileKeepsTheUndo_data();
    void heldFileKeepsTheUndo();
    void filterKeepsCtrlZForItsText();
};

void TestUndo::undoPutsBackEveryStoredByte_data()
{
    QTest::addColumn<Write>("write");
    // The request put back is current; after an undone add, the row the request had, which the
    // list ends before: request 3, the newest before it.
    QTest::addColumn<int>("currentAfterUndo");
    QTest::newRow("add") << Write::Add << 3;
    QTest::newRow("copy") << Write::Copy << 3;
    QTest::newRow("edit") << Write::Edit << 2;
    QTest::newRow("delete") << Write::Delete << 2;
}

void TestUndo::undoPutsBackEveryStoredByte()
{
    QFETCH(Write, write);
    QFETCH(int, currentAfterUndo);
    MainWindowFixture fixture;
    storeAwkwardRequests();
    startShown(fixture);
    const QStringList before = storedTable();
    fixture.moveCursorTo(2);

    perform(fixture, write);
    QVERIFY(storedTable() != before);
    QVERIFY(action(fixture, u"undoAction"_s)->isEnabled());
    pressUndo(fixture);
    QCOMPARE(storedTable(), before);
    QCOMPARE(messagesShown(fixture), QStringList());
    QCOMPARE(fixture.listedNumbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(currentKey(fixture), currentAfterUndo);
    QVERIFY(!action(fixture, u"undoAction"_s)->isEnabled());
}

// Each undo puts the table back as it was before the write it takes back.
void TestUndo::undoesTheSessionNewestFirstBackToItsStart()
{
    MainWindowFixture fixture;
    storeAwkwardRequests();
    startShown(fixture);
    QAction* undo = action(fixture, u"undoAction"_s);
    QVERIFY(!undo->isEnabled());
    const QStringList start = storedTable();
    pressUndo(fixture);
    QCOMPARE(storedTable(), start);

    // The added request is edited, then another one deleted and the current one copied.
    QList<QStringList> beforeEach;
    fixture.moveCursorTo(2);
    for (Write write : {Write::Add, Write::Edit, Write::Delete, Write::Copy}) {
        beforeEach.append(storedTable());
        perform(fixture, write);
    }
    QCOMPARE(storedTable().size(), 4);
    while (!beforeEach.isEmpty()) {
        QVERIFY(undo->isEnabled());
        pressUndo(fixture);
        QCOMPARE(storedTable(), beforeEach.takeLast());
    }
    QVERIFY(!undo->isEnabled());
    pressUndo(fixture);
    QCOMPARE(storedTable(), start);
    QCOMPARE(messagesShown(fixture), QStringList());
}

void TestUndo::editThatChangesNothingLeavesNothingToUndo_data()
{
    QTest::addColumn<bool>("retyped");
    QTest::newRow("left as shown") << false;
    QTest::newRow("part number typed again as it was") << true;
}

void TestUndo::editThatChangesNothingLeavesNothingToUndo()
{
    QFETCH(bool, retyped);
    MainWindowFixture fixture;
    createRequestTable();
    insertRequests({Request().with(&Request::partNumber, u"A1"_s)});
    startShown(fixture);
    const QStringList before = storedTable();
    fixture.dialogs.modalScripts.append([retyped](QDialog& editor) {
        if (retyped)
            child<QLineEdit>(editor, u"partNumberEdit"_s)->setText(u"A1"_s);
        child<QPushButton>(editor, u"okButton"_s)->click();
    });

    action(fixture, u"editRequestAction"_s)->trigger();
    QCOMPARE(fixture.dialogs.shown, QStringList{u"window: Редактирование записи "_s});
    QCOMPARE(storedTable(), before);
    QVERIFY(!action(fixture, u"undoAction"_s)->isEnabled());
}

void TestUndo::requestTouchedElsewhereIsNotUndone_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QStringList>("otherCopyRuns");
    const QString changeIt = u"update T1 set Srok = 'другой срок' where Number = %1"_s;
    const QString deleteIt = u"delete from T1 where Number = %1"_s;
    // Added after the newest request is deleted, the new one takes its key.
    const QString addOne = u"insert into T1 (Art, ArtInd, Flag1) values ('X', 'x', 0)"_s;
    // The add makes request 4; the edit and the delete are of request 3.
    QTest::newRow("added, then changed") << Write::Add << QStringList{changeIt.arg(4)};
    QTest::newRow("added, then deleted") << Write::Add << QStringList{deleteIt.arg(4)};
    QTest::newRow("edited, then changed") << Write::Edit << QStringList{changeIt.arg(3)};
    QTest::newRow("edited, then deleted") << Write::Edit << QStringList{deleteIt.arg(3)};
    QTest::newRow("edited, then deleted and its key given to another")
        << Write::Edit << QStringList{deleteIt.arg(3), addOne};
    QTest::newRow("deleted, then its key given to another") << Write::Delete << QStringList{addOne};
}

// The undo that cannot be done leaves the history: the one before it is undone next.
void TestUndo::requestTouchedElsewhereIsNotUndone()
{
    QFETCH(Write, write);
    QFETCH(QStringList, otherCopyRuns);
    MainWindowFixture fixture;
    storeAwkwardRequests();
    startShown(fixture);
    const QStringList start = storedTable();
    fixture.moveCursorTo(1);
    perform(fixture, Write::Edit);
    fixture.moveCursorTo(3);
    perform(fixture, write);
    for (const QString& statement : otherCopyRuns)
        execSql(statement);
    const QStringList touched = storedTable();
    fixture.dialogs.shown.clear();

    pressUndo(fixture);
    QCOMPARE(fixture.dialogs.shown, QStringList{Refused});
    QCOMPARE(storedTable(), touched);
    QVERIFY(action(fixture, u"undoAction"_s)->isEnabled());

    pressUndo(fixture);
    QCOMPARE(storedTable().constFirst(), start.constFirst());
    QCOMPARE(storedTable().mid(1), touched.mid(1));
    QCOMPARE(fixture.dialogs.shown, QStringList{Refused});
    QVERIFY(!action(fixture, u"undoAction"_s)->isEnabled());
}

void TestUndo::heldFileKeepsTheUndo_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("failure");
    QTest::newRow("add") << Write::Add << DeleteFailed;
    QTest::newRow("edit") << Write::Edit << WriteFailed;
    QTest::newRow("delete") << Write::Delete << WriteFailed;
}

void TestUndo::heldFileKeepsTheUndo()
{
    QFETCH(Write, write);
    QFETCH(QString, failure);
    if (MainWindowFixture::testsTheServer())
        QSKIP("another program holding the request file");
    MainWindowFixture fixture;
    storeAwkwardRequests();
    startShown(fixture);
    const QStringList before = storedTable();
    perform(fixture, write);
    const QStringList written = storedTable();
    fixture.dialogs.shown.clear();

    FileHolder holder;
    QVERIFY(holder.hold("begin immediate"));
    pressUndo(fixture);
    QCOMPARE(fixture.dialogs.shown, QStringList{failure});
    holder.release();
    QCOMPARE(storedTable(), written);
    QVERIFY(action(fixture, u"undoAction"_s)->isEnabled());

    pressUndo(fixture);
    QCOMPARE(storedTable(), before);
    QCOMPARE(fixture.dialogs.shown, QStringList{failure});
}

// In a filter Ctrl+Z takes back the typing, as in any text; the grid's write stays to be undone.
void TestUndo::filterKeepsCtrlZForItsText()
{
    MainWindowFixture fixture;
    storeAwkwardRequests();
    startShown(fixture);
    perform(fixture, Write::Delete);
    const QStringList written = storedTable();
    auto* filter = child<QLineEdit>(*fixture.window, u"partNumberFilter"_s);
    filter->setFocus();
    QTest::keyClicks(filter, u"A"_s);

    press(filter, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(filter->text(), QString());
    QCOMPARE(storedTable(), written);
    QVERIFY(action(fixture, u"undoAction"_s)->isEnabled());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
