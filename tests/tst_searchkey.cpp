// The two text rules shared by writing requests and filtering the list: the search key kept
// beside Art, Name, Who and Gde, and the stored date text.
#include "store/values/SearchKey.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSearchKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lowersEachCodeUnit_data();
    void lowersEachCodeUnit();
    void dateText_data();
    void dateText();
};

void TestSearchKey::lowersEachCodeUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("cyrillic and latin") << u"Фильтр МАСЛЯНЫЙ W712"_s << u"фильтр масляный w712"_s;
    // ё must stay apart from е, or a search for one would find the other.
    QTest::newRow("yo") << u"Ёмкость ЁЛКА ЕЛЬ"_s << u"ёмкость ёлка ель"_s;
    QTest::newRow("spaces kept") << u" A b "_s << u" a b "_s;
    QTest::newRow("tab and newline kept") << u"A\tB\n"_s << u"a\tb\n"_s;
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("null") << QString() << u""_s;
    QTest::newRow("digits and punctuation") << u"6205-2RS/%_"_s << u"6205-2rs/%_"_s;
    QTest::newRow("latin accents") << u"ÄÖÜ ÀÉ Ç"_s << u"äöü àé ç"_s;
    // A whole-string lower-casing would give "i" plus a combining dot here.
    QTest::newRow("capital I with dot") << u"\u0130STANBUL"_s << u"istanbul"_s;
    // No final-sigma rule: every capital sigma becomes σ.
    QTest::newRow("greek") << u"ΣΟΦΙΑΣ"_s << u"σοφιασ"_s;
    QTest::newRow("armenian") << u"ԱԲԳ"_s << u"աբգ"_s;
    // Letters outside the BMP are two surrogate halves, neither of them a letter.
    QTest::newRow("mathematical bold A") << u"\U0001D400B"_s << u"\U0001D400b"_s;
    QTest::newRow("deseret long I") << u"\U00010400X"_s << u"\U00010400x"_s;
}

void TestSearchKey::lowersEachCodeUnit()
{
    QFETCH(QString, text);
    QFETCH(QString, key);

    const QString actual = SearchKey(text);
    QCOMPARE(actual, key);
    // Filters match a key position for position against the text it was made from.
    QCOMPARE(actual.size(), text.size());
}

void TestSearchKey::dateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("month and day padded") << QDate(2011, 3, 5) << u"2011-03-05"_s;
    QTest::newRow("two-digit month and day") << QDate(2011, 12, 31) << u"2011-12-31"_s;
    QTest::newRow("date zero") << dateZero() << u"1899-12-30"_s;
    QTest::newRow("year padded") << QDate(999, 1, 2) << u"0999-01-02"_s;
}

void TestSearchKey::dateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

    QCOMPARE(DateText(date), text);
}

QTEST_GUILESS_MAIN(TestSearchKey)

#include "tst_searchkey.moc"
