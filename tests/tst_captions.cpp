// Nothing is cut: in a desktop font wider than the design, every control with a caption grows to
// fit it, and the controls of a row move apart rather than cover each other.
#include "editor/RequestEditor.h"
#include "tests/support/Controls.h"
#include "tests/support/FilterPanelControls.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A caption is whole when its control is at least as wide as the caption needs. Hidden controls
// (the calendar's, until it drops down) are laid out when they are shown.
QStringList cutCaptions(const QWidget& window)
{
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const bool captioned =
            (label && !label->text().isEmpty()) || (button && !button->text().isEmpty());
        if (captioned && control->isVisible()) {
            if (control->width() < control->sizeHint().width())
                cut.append(control->objectName());
        }
    }
    return cut;
}

// The captioned controls that reach beyond the window, which the window would cut.
QStringList beyondTheWindow(const QWidget& window)
{
    QStringList beyond;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const bool captioned =
            qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control);
        const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (captioned && control->isVisible() && !window.rect().contains(inWindow))
            beyond.append(control->objectName());
    }
    return beyond;
}

// The controls of the filter panel that overlap another one of it.
QStringList overlapping(const QWidget& panel)
{
    QStringList found;
    const QList<PlacedControl> controls = filterPanelControls(panel);
    for (const PlacedControl& one : controls) {
        for (const PlacedControl& other : controls) {
            if (one.control != other.control && one.geometry.intersects(other.geometry))
                found.append(one.control->objectName());
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void mainWindowCutsNoCaption();
    void editorCutsNoCaption();
    void mainWindowStaysOnItsScreen();

private:
    QFont m_designFont;
};

void TestCaptions::initTestCase_data()
{
    QTest::addColumn<int>("extraSpacing");
    QTest::newRow("the desktop's font") << 0;
    QTest::newRow("a much wider font") << 3;
}

void TestCaptions::init()
{
    QFETCH_GLOBAL(int, extraSpacing);
    m_designFont = QApplication::font();
    QFont wide = m_designFont;
    wide.setLetterSpacing(QFont::AbsoluteSpacing, extraSpacing);
    QApplication::setFont(wide);
}

void TestCaptions::cleanup()
{
    QApplication::setFont(m_designFont);
}

void TestCaptions::mainWindowCutsNoCaption()
{
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    child<QAbstractButton>(*fixture.window, u"highlightCheck"_s)->click();

    const QStringList cut = cutCaptions(*fixture.window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    const QStringList covered = overlapping(*child<QWidget>(*fixture.window, u"filterPanel"_s));
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u", "_s)));
}

void TestCaptions::editorCutsNoCaption()
{
    WorkingDirectory directory;
    RequestEditor editor(EditorMode::Add, [](const RequestValues&) { return true; });
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    const QStringList cut = cutCaptions(editor);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
}

// Also where the screen is smaller than the designed window, as at a large scale factor. A much
// wider font may need a wider screen.
void TestCaptions::mainWindowStaysOnItsScreen()
{
    QFETCH_GLOBAL(int, extraSpacing);
    if (extraSpacing > 0)
        QSKIP("the desktop's font only");
    MainWindowFixture fixture;
    createRequestTable();
    fixture.start();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    child<QAbstractButton>(*fixture.window, u"highlightCheck"_s)->click();

    const QRect screen = fixture.window->screen()->availableGeometry();
    QVERIFY(screen.contains(fixture.window->frameGeometry()));
    const QStringList beyond = beyondTheWindow(*fixture.window);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond.join(u", "_s)));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
