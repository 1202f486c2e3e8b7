// How well a colour reads on another, and a colour moved just far enough to read: the rules
// behind the current row's text and the grey of clGrayText.
#include "common/Colors.h"
#include "common/Contrast.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor Silver(192, 192, 192);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresContrast_data();
    void measuresContrast();
    void movesAColourOnlyAsFarAsItMust_data();
    void movesAColourOnlyAsFarAsItMust();
    void grayTextReadsOnWhiteAndSilver();
};

void TestContrast::measuresContrast_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    // Figures of the guidelines' own examples and of the colours the grid starts with.
    QTest::newRow("black on white") << Black << White << 21.0;
    QTest::newRow("white on black, either order") << White << Black << 21.0;
    QTest::newRow("same colour") << Silver << Silver << 1.0;
    QTest::newRow("the theme's grey on silver") << QColor(0xBE, 0xBE, 0xBE) << Silver << 1.03;
    QTest::newRow("clSkyBlue on silver") << QColor(166, 202, 240) << Silver << 1.07;
    QTest::newRow("red on silver") << QColor(255, 0, 0) << Silver << 2.2;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << White << 4.54;
    QTest::newRow("#949494 on white") << QColor(0x94, 0x94, 0x94) << White << 3.03;
}

void TestContrast::measuresContrast()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(first, second))));
}

void TestContrast::movesAColourOnlyAsFarAsItMust_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("darker");
    QTest::newRow("red on silver, darkened") << QColor(255, 0, 0) << Silver << true;
    QTest::newRow("sky blue on silver, darkened") << QColor(166, 202, 240) << Silver << true;
    QTest::newRow("lime on silver, darkened") << QColor(0, 255, 0) << Silver << true;
    QTest::newRow("grey on silver, darkened") << QColor(0xBE, 0xBE, 0xBE) << Silver << true;
    QTest::newRow("white on silver, darkened") << White << Silver << true;
    QTest::newRow("navy on a dark blue selection, lightened")
        << QColor(0, 0, 128) << QColor(0x30, 0x8C, 0xC6).darker(200) << false;
    QTest::newRow("black on black, lightened") << Black << Black << false;
    QTest::newRow("green on white, already reads") << QColor(0, 128, 0) << White << false;
    QTest::newRow("black on silver, already reads") << Black << Silver << false;
}

// The colour reads at 3:1, keeps its hue and saturation, and one step less would not read.
void TestContrast::movesAColourOnlyAsFarAsItMust()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(bool, darker);
    const QColor moved = readableOn(color, background);

    QVERIFY2(contrastRatio(moved, background) >= ReadableContrast, qPrintable(moved.name()));
    if (contrastRatio(color, background) >= ReadableContrast) {
        QCOMPARE(moved, color);
        return;
    }
    QCOMPARE(moved.hslHue(), color.hslHue());
    QVERIFY(qAbs(moved.hslSaturation() - color.toHsl().hslSaturation()) <= 2);
    QCOMPARE(moved.lightness() < color.lightness(), darker);
    const int back = darker ? 1 : -1;
    const QColor oneStepBack =
        QColor::fromHsl(moved.hslHue(), moved.hslSaturation(), moved.lightness() + back);
    QVERIFY(contrastRatio(oneStepBack, background) < ReadableContrast);
}

// The grey of requests the customer has been told about reads on the grid and on the default
// selection colour.
void TestContrast::grayTextReadsOnWhiteAndSilver()
{
    const QPalette palette = QApplication::palette();
    const QColor gray = toQColor(colorFromText(u"clGrayText"_s).value(), palette);
    QCOMPARE(gray.hslSaturation(), 0);
    QVERIFY(contrastRatio(gray, palette.color(QPalette::Base)) >= ReadableContrast);
    QVERIFY(contrastRatio(gray, Silver) >= ReadableContrast);
    QVERIFY(gray != palette.color(QPalette::Text));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
