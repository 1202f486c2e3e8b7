// The filter panel and the highlight panel on their own, without the main window: the filter
// made of the inputs, the changes they tell, and the colours kept in the settings given.
#include "app/FilterPanel.h"
#include "app/HighlightPanel.h"
#include "app/settings/XmlSessions.h"
#include "common/ClickableLabel.h"
#include "common/RadioGroup.h"
#include "tests/support/Controls.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Settings that are never read from a file nor written to one.
XmlSessions unsavedSettings()
{
    return XmlSessions(u"sessions_fm"_s, u"TApplication.FmMain"_s);
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterPanelTellsEachChange();
    void highlightPanelKeepsItsOwnColours();
};

void TestPanels::filterPanelTellsEachChange()
{
    ScriptedDialogs dialogs;
    XmlSessions settings = unsavedSettings();
    FilterPanel panel(settings, nullptr);
    QSignalSpy textChanges(&panel, &FilterPanel::textFilterChanged);
    QSignalSpy statusChanges(&panel, &FilterPanel::statusFilterChanged);

    child<QLineEdit>(panel, u"partNumberFilter"_s)->setText(u"W712"_s);
    child<QLineEdit>(panel, u"supplierFilter"_s)->setText(u"Exist"_s);
    child<RadioGroup>(panel, u"statusFilter"_s)->setItemIndex(3);
    QCOMPARE(textChanges.count(), 2);
    QCOMPARE(statusChanges.count(), 1);
    const RequestFilter filled = panel.filter();
    QCOMPARE(filled.partNumber, u"W712"_s);
    QVERIFY(filled.name.isEmpty());
    QCOMPARE(filled.supplier, u"Exist"_s);
    QCOMPARE(filled.status, std::optional<int>(2));

    // One change per filled edit; the status stays.
    QTest::mouseClick(child<QPushButton>(panel, u"clearFiltersButton"_s), Qt::LeftButton);
    QCOMPARE(textChanges.count(), 4);
    QCOMPARE(statusChanges.count(), 1);
    const RequestFilter cleared = panel.filter();
    QVERIFY(cleared.partNumber.isEmpty());
    QVERIFY(cleared.supplier.isEmpty());
    QCOMPARE(cleared.status, filled.status);
    QVERIFY(dialogs.shown.isEmpty());
}

// The panel needs nobody to register its colours first: switching on loads them without a
// complaint, and a chosen colour is kept where the switch reads it.
void TestPanels::highlightPanelKeepsItsOwnColours()
{
    ScriptedDialogs dialogs;
    XmlSessions settings = unsavedSettings();
    HighlightPanel panel(settings, nullptr);
    QSignalSpy changes(&panel, &HighlightPanel::highlightingChanged);

    child<QCheckBox>(panel, u"highlightCheck"_s)->click();
    QCOMPARE(changes.count(), 1);
    QVERIFY(panel.isSwitchedOn());
    QVERIFY(panel.highlighting().on);
    QCOMPARE(panel.highlighting().status[0], colorFromText(settings.storedValue(u"c0"_s)));
    QVERIFY(dialogs.shown.isEmpty());

    dialogs.colorAnswers = {QColor(255, 255, 0)};
    QTest::mouseClick(child<ClickableLabel>(panel, u"selectionColourLabel"_s), Qt::LeftButton);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(settings.storedValue(u"cs"_s), u"clYellow"_s);
    QCOMPARE(panel.highlighting().selection, colorFromText(u"clYellow"_s));
    // The colour dialog, and no complaint after it.
    QCOMPARE(dialogs.shown.size(), 1);
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
