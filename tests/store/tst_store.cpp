// The request store as the program uses it, through RequestStore alone, the same cases on a
// request file and on the test server (tst_store_on_server): the requests each filter lets
// through, the orders of the list, the values the three writes store and keep, another desk's
// changes never overwritten, the undo and its refusal, and the editor's choice lists.
#include "common/WriteFailureMessages.h"
#include "store/ListedRequest.h"
#include "store/Requests.h"
#include "store/Schema.h"
#include "store/UndoWrite.h"
#include "store/sort/ListSorter.h"
#include "store/values/SearchKey.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreCases.h"
#include "tests/support/StoreComparisons.h"
#include "tests/support/TestLog.h"

#include <QTest>

#include <charconv>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// Runs the store's lists, writes, undos and choice lists against a real table and compares what is
// stored, quoted column by column, with what is expected. Each case fills T1 through the fixture,
// calls takeOverDb() and only then opens its stores; a second store plays another desk or reads
// back what the first one committed. The data rows steer perform() by a Write and writeElsewhere()
// by OtherWrites, and a WrittenRequest carries a write on to its undo. Requests get keys from 1 in
// the order they are inserted into the fresh table, so the expected keys are positions in that
// order.
enum class Write { Add, Copy, Edit, Delete };
// What another desk does: changes a request's delivery terms, deletes it, or adds a request.
enum class Elsewhere { Change, Delete, Add };
// A list of these is run in order, so {Delete, 3} followed by {Add, 3} gives the key of a deleted
// request to a new one.
struct OtherWrite {
    Elsewhere write;
    // The request changed or deleted; for an add, the key the new request is to get, or 0.
    qint64 key = 0;
};
using OtherWrites = QList<OtherWrite>;

// The data rows carry these types in a QVariant between addColumn() and QFETCH. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(RequestFilter)
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(OtherWrites)

namespace {

// The sorting cases make these the default locale of the whole process, because the order of texts
// in a list depends on it; cleanup() sets the C locale back.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

// What the editor hands over for a typical request.
RequestValues sample()
{
    // Mixed case, with Ё among the letters, makes each search key differ from its text, so a key
    // stored in place of a text would show. "1725.50" has to come back as 1725.5 and 5 March with
    // its zeros, as '2011-03-05'. Nothing is named as untouched, so a write of these values is
    // expected to store them all.
    RequestValues values;
    values.partNumber = u"W712/75"_s;
    values.name = u"Фильтр МАСЛЯНЫЙ W712"_s;
    values.customer = u"ООО Ромашка"_s;
    values.supplier = u"Склад ЁЛКА"_s;
    values.currency = u"RUB"_s;
    values.purchasePriceText = u"1500.00"_s;
    values.salePriceText = u"1725.50"_s;
    values.deliveryTerms = u"3-5 дней"_s;
    values.priceDate = QDate(2011, 3, 5);
    values.statusIndex = 3;
    return values;
}

// A listed request with a key but no columns and no values, so a write given it has nothing to
// compare with the stored row. A case about changes made at another desk has to take its request
// from a list by listedRequest() instead.
ListedRequest byKey(qint64 key)
{
    return ListedRequest{key, {}, {}};
}

// A real as SQLite's quote() writes it: the shortest digits that read back as the same number,
// with ".0" after a whole one.
QString realText(double real)
{
    // The longest shortest form of a double takes 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough and to_chars() cannot run out of room.
    char digits[32];
    // to_chars() ignores the locale, so the decimal point stays a point in the cases that set
    // Russian. It writes no terminating zero, which is why the length is taken from end.ptr.
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, real);
    QString text = QString::fromLatin1(digits, end.ptr - digits);
    // 1500 becomes 1500.0 and so stays apart from the integer 1500; 1725.5 already has its point,
    // and a text with an exponent is left alone.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

// A stored value as SQLite's quote() writes it, which keeps NULL, '' and each storage class
// apart: NULL, '', '1500.00', 1500.0 and 1500 all read differently.
QString quoted(const StoredValue& value)
{
    switch (value.storage) {
    case StoredValue::Storage::Null:
        return u"NULL"_s;
    case StoredValue::Storage::Integer:
        return QString::number(value.integer);
    case StoredValue::Storage::Real:
        return realText(value.real);
    // Text leaves the switch for the return below it, so the function returns a value on every
    // path, even for a storage class outside the enumeration.
    case StoredValue::Storage::Text:
        break;
    case StoredValue::Storage::Blob:
        return u"x'"_s + QString::fromLatin1(value.bytes.toHex()) + u'\'';
    }
    return u'\'' + QString::fromUtf8(value.bytes) + u'\'';
}

// Some columns of one request, each quoted; empty when there is no such request.
QStringList storedRow(RequestStore& store, qint64 key, const QStringList& columns)
{
    const StoredValues stored = store.storedValues(key, columns);
    QStringList row;
    for (const QString& column : columns) {
        // A column that was not read is skipped, not filled in, so a missing request gives an
        // empty row. A NULL is a value like the others and reads NULL, which keeps the positions
        // in step with the columns asked for.
        if (stored.contains(column))
            row.append(quoted(stored.value(column)));
    }
    return row;
}

// value(0) gives a null string when the request is missing, so the comparison in the test fails
// instead of an index running past the end.
QString stored(RequestStore& store, qint64 key, const QString& column)
{
    return storedRow(store, key, {column}).value(0);
}

// The stored order of requests inserted one after another into an empty table: 3 gives 1, 2, 3,
// and 0 gives an empty list.
QList<qint64> keysUpTo(qint64 last)
{
    QList<qint64> keys;
    for (qint64 key = 1; key <= last; ++key)
        keys.append(key);
    return keys;
}

// Every listed request, every column exactly as stored, in the stored order.
QStringList storedTable(RequestStore& store)
{
    // The keys come from an unfiltered list and each row is then read by its key, so a request
    // that no list shows is not in the result. Cases compare two of these tables to prove that
    // nothing changed, or that something did.
    QStringList rows;
    for (const qint64 key : listedKeys(store.list({})))
        rows.append(storedRow(store, key, RequestColumns).join(u", "_s));
    return rows;
}

// Checks every column the sample writes, leaving out Number and DateZ.
void compareWithSample(RequestStore& store, qint64 key)
{
    // The names here and the values in sampleRow are matched by position, so a column added to one
    // needs its value at the same place in the other. The four columns ending in Ind expect the
    // lower-case form of the text before them.
    const QStringList columns{u"Art"_s,    u"ArtInd"_s, u"Name"_s,   u"NameInd"_s, u"Who"_s,
                              u"WhoInd"_s, u"Gde"_s,    u"GdeInd"_s, u"Valuta"_s,  u"PriceZ"_s,
                              u"PriceP"_s, u"Srok"_s,   u"DateP"_s,  u"Flag1"_s};
    // The FLOAT columns take the price texts as numbers.
    const QStringList sampleRow{u"'W712/75'"_s,
                                u"'w712/75'"_s,
                                u"'Фильтр МАСЛЯНЫЙ W712'"_s,
                                u"'фильтр масляный w712'"_s,
                                u"'ООО Ромашка'"_s,
                                u"'ооо ромашка'"_s,
                                u"'Склад ЁЛКА'"_s,
                                u"'склад ёлка'"_s,
                                u"'RUB'"_s,
                                u"1500.0"_s,
                                u"1725.5"_s,
                                u"'3-5 дней'"_s,
                                u"'2011-03-05'"_s,
                                u"3"_s};
    // A failed QCOMPARE returns only from this helper. The test is marked as failed, but the
    // calling case goes on with its next line.
    QCOMPARE(storedRow(store, key, columns), sampleRow);
}

// Requests 1 to 3, each with what the editor cannot show as it is: reals it rounds, NULLs, a
// no-break space, blanks at the ends, line breaks and a search key unlike the program's own.
void insertAwkwardRequests()
{
    insertRequests({Request().with(&Request::partNumber, u"A1"_s),
                    Request().with(&Request::partNumber, u"A2"_s),
                    Request().with(&Request::partNumber, u"A3"_s)});
    // There is no where clause, so all three requests get the same values and only Art tells them
    // apart; a case may work on any of them. The line breaks for Srok are bound as a parameter.
    // PriceZ has 17 digits, so a price that passed through a rounded text on its way would no
    // longer compare equal.
    execSql(u"update T1 set Name = 'F\u00a0lt', NameInd = ' f ', Who = 'Zeta  ', Gde = NULL, "
            u"Valuta = NULL, DateP = NULL, PriceZ = 12.345678901234567, PriceP = -0.1, "
            u"Srok = ?, Flag1 = 3"_s,
            {u"\n\n"_s});
}

// Runs the write on the request with the key; an add adds a new one.
WriteFailure perform(RequestStore& store, Write write, qint64 key, WrittenRequest& written)
{
    // A Copy only reads the request with the key, while Edit and Delete write to it. Through
    // written the caller gets what undoWrite() needs to take the write back.
    switch (write) {
    // The key is ignored here; the new request's own key comes back in written. The empty third
    // argument means that no stored values are taken over from another request.
    case Write::Add:
        return insertRequest(store, typedRequest(u"N"_s), {}, &written);
    case Write::Copy: {
        RequestValues values;
        values.statusIndex = 1;
        // Status is the one field given, so all the others are filled from the values stored under
        // the key and not from the empty fields of values. Without a valid status the insert would
        // be refused.
        values.untouched = everyFieldBut({RequestField::Status});
        return insertRequest(store, values, readStoredValues(store, key, copiedColumns()),
                             &written);
    }
    case Write::Edit:
        // The request goes in by key alone, so this write does not check whether the row is still
        // as some earlier list showed it.
        return updateRequest(store, typedRequest(u"E"_s), byKey(key), &written);
    case Write::Delete:
        return deleteRequest(store, byKey(key), &written);
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return WriteFailure::None;
}

// What another desk writes on its own store.
void writeElsewhere(RequestStore& other, const OtherWrites& writes)
{
    // The writes run in the order given, and the first failed check leaves the function, so later
    // ones are not tried on a table that is no longer as the case assumes.
    for (const OtherWrite& write : writes) {
        WrittenRequest written;
        switch (write.write) {
        case Elsewhere::Change:
            // Only the delivery terms are typed and the other fields keep their stored values, so
            // a change made here differs from the listed request in that one column.
            QCOMPARE(updateRequest(other, withTermsOnly(u"другой срок"_s), byKey(write.key)),
                     WriteFailure::None);
            break;
        case Elsewhere::Delete:
            QCOMPARE(deleteRequest(other, byKey(write.key)), WriteFailure::None);
            break;
        case Elsewhere::Add:
            // The case rests on the key the new request gets: after {Delete, 3} it must be 3
            // again, or the later checks would be about another situation. A 0 in the list accepts
            // whatever key comes.
            QCOMPARE(insertRequest(other, typedRequest(u"X"_s), {}, &written), WriteFailure::None);
            if (write.key != 0)
                QCOMPARE(written.key, write.key);
            break;
        }
    }
}

} // namespace

// Qt Test calls each private slot as a case, once for each row of the slot with the same name and
// _data. initTestCase() runs once before them all, init() and cleanup() around every row, so no
// row sees the requests of another.
class StoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsWhatTheFilterLetsThrough_data();
    void listsWhatTheFilterLetsThrough();
    void findsAPartNumberHoweverItIsSpelt_data();
    void findsAPartNumberHoweverItIsSpelt();
    void readsEachValueByItsColumnsType();
    void sortsKeepingEqualValuesInStoredOrder_data();
    void sortsKeepingEqualValuesInStoredOrder();
    void longSortedListFollowsEveryWrite();

    void insertStoresEveryField();
    void updateRewritesAllButTheKeyAndRequestDate();
    void deleteRemovesOnlyItsRequest();
    void textsAreStoredAsTyped_data();
    void textsAreStoredAsTyped();
    void statusIsStoredAsItsDigit_data();
    void statusIsStoredAsItsDigit();
    void requestWithoutStatusIsNotWritten_data();
    void requestWithoutStatusIsNotWritten();
    void priceDateIsStoredAsItsText_data();
    void priceDateIsStoredAsItsText();
    void writeOfAMissingRequestChangesNothing_data();
    void writeOfAMissingRequestChangesNothing();
    void everyWriteIsSeenAtOnceByAnotherDesk_data();
    void everyWriteIsSeenAtOnceByAnotherDesk();
    void editKeepsUntouchedFieldsByteForByte();
    void copyTakesOverUntouchedFieldsByteForByte();

    void requestChangedAtAnotherDeskIsNotOverwritten_data();
    void requestChangedAtAnotherDeskIsNotOverwritten();

    void undoPutsBackEveryStoredByte_data();
    void undoPutsBackEveryStoredByte();
    void undoesWritesNewestFirstBackToTheStart();
    void undoLeavesARequestTouchedSinceAlone_data();
    void undoLeavesARequestTouchedSinceAlone();

    void choiceListsHoldEachTextOnceInByteOrder();
    void choiceListsFollowOwnWritesAndUndo();
    void choiceListsShowAnotherDesksTexts();

private:
    TestLog m_log;
    // Optional, so that init() can make a new directory for each case and cleanup() can end it at
    // a known moment, which is after the stores, locals of the case, have been destroyed.
    std::optional<WorkingDirectory> m_directory;
};

void StoreTest::initTestCase()
{
    m_log.prepare();
}

// Each case starts from ./db with an empty request table.
void StoreTest::init()
{
    m_directory.emplace();
    createRequestTable();
}

void StoreTest::cleanup()
{
    // Runs after a failed case too. The stores a case opened are gone by now, so none of them
    // still uses the directory. The default locale belongs to the process, and one left at Russian
    // would reach the cases that follow.
    m_directory.reset();
    QLocale::setDefault(QLocale::c());
}

void StoreTest::listsWhatTheFilterLetsThrough_data()
{
    QTest::addColumn<RequestFilter>("filter");
    QTest::addColumn<QList<qint64>>("keys");
    // A new filter for each row, so that one row's text never stays behind in the next; fields
    // left alone do not restrict the list.
    const auto partNumber = [](const QString& text) {
        RequestFilter filter;
        filter.partNumber = text;
        return filter;
    };
    const auto name = [](const QString& text) {
        RequestFilter filter;
        filter.name = text;
        return filter;
    };
    // Requests 6 and 7 are in none of the expected results, not even without a filter: the odd
    // requests hold some that the list never shows.
    const QList<qint64> everyListable{1, 2, 3, 4, 5, 8};
    QTest::newRow("no filter") << RequestFilter() << everyListable;
    QTest::newRow("part number, other separators")
        << partNumber(u"W-712 75"_s) << QList<qint64>{1, 2};
    QTest::newRow("part number without its separators")
        << partNumber(u"0986016"_s) << QList<qint64>{3};
    QTest::newRow("part number whose key is in capitals")
        << partNumber(u"abc"_s) << QList<qint64>{5};
    // Once the separators are taken out nothing is left to look for, so the filter lets through
    // what an empty one does, rather than nothing.
    QTest::newRow("separators alone") << partNumber(u" -./"_s) << everyListable;
    QTest::newRow("name, Cyrillic capitals") << name(u"ФИЛЬТР"_s) << QList<qint64>{1, 8};
    QTest::newRow("name, ASCII capitals") << name(u"APPLE"_s) << QList<qint64>{5};
    QTest::newRow("percent, any characters") << name(u"100%"_s) << QList<qint64>{2};
    QTest::newRow("percent alone") << name(u"%"_s) << everyListable;
    // The same request that "o'r" finds below: the underscore stands for the quote between the two
    // letters.
    QTest::newRow("underscore, any one character") << name(u"o_r"_s) << QList<qint64>{3};
    QTest::newRow("underscore, itself among others") << name(u"h_u"_s) << QList<qint64>{4};
    QTest::newRow("quote") << name(u"o'r"_s) << QList<qint64>{3};
    QTest::newRow("backslash") << name(u"k\\s"_s) << QList<qint64>{4};
    // Quotes, semicolons and SQL words are searched for as plain text. Nothing matches, and the
    // table still has to answer when the test lists a second time.
    QTest::newRow("nothing found") << name(u"\"; drop table \"T1\"; --"_s) << QList<qint64>{};
    RequestFilter customer;
    customer.customer = u"ИВАН"_s;
    QTest::newRow("customer") << customer << QList<qint64>{5};
    RequestFilter supplier;
    supplier.supplier = u"скл"_s;
    QTest::newRow("supplier") << supplier << QList<qint64>{8};
    RequestFilter status;
    status.status = 3;
    QTest::newRow("status") << status << QList<qint64>{4};
    // Status 0 is a filter of its own and not the same as none: request 4, which has status 3, is
    // left out. The one filter object can be changed between rows because each row keeps a copy.
    status.status = 0;
    QTest::newRow("status 0") << status << QList<qint64>{1, 2, 3, 5, 8};
    status.status = 2;
    QTest::newRow("a status no request has") << status << QList<qint64>{};
    // Fields narrow each other. Requests 1 and 2 both match "W-712 75" above and so "w7" as well;
    // the name then leaves only 2.
    RequestFilter both = partNumber(u"w7"_s);
    both.name = u"ёлка"_s;
    QTest::newRow("part number and name") << both << QList<qint64>{2};
}

// A server lists by its statement until its search keys are read, by them after; a long file
// likewise (tst_listsearch).
void StoreTest::listsWhatTheFilterLetsThrough()
{
    QFETCH(RequestFilter, filter);
    QFETCH(QList<qint64>, keys);
    insertOddRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();

    QCOMPARE(listedKeys(store->list(filter)), keys);
    // QTRY_VERIFY keeps the event loop running while it waits, so the background reading can
    // finish, and fails the case if it takes too long. The list after it must give the same keys
    // in the same order as the one before.
    QTRY_VERIFY(!store->isReadingInBackground());
    QCOMPARE(listedKeys(store->list(filter)), keys);
}

void StoreTest::findsAPartNumberHoweverItIsSpelt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<qint64>>("keys");

    // Requests 1 to 5 are the five inserted by the test, in that order. Request 1 has a no-break
    // space, a tab and an en dash among its digits, 2 is written in Cyrillic, 3 in Latin.
    QTest::newRow("without separators") << u"0986016150"_s << QList<qint64>{1};
    QTest::newRow("other separators") << u"0 986-016.150"_s << QList<qint64>{1};
    QTest::newRow("a no-break space typed") << u"\u00a0986"_s << QList<qint64>{1};
    // Before a digit the backslash escapes nothing and goes the way of the separators, leaving
    // 986. Before an underscore or a percent, as in the last two rows, it makes that character
    // mean itself.
    QTest::newRow("a backslash between digits") << u"98\\6"_s << QList<qint64>{1};
    QTest::newRow("Latin for Cyrillic") << u"BK12"_s << QList<qint64>{2, 3};
    QTest::newRow("Cyrillic for Latin") << u"ВК12"_s << QList<qint64>{2, 3};
    QTest::newRow("Cyrillic small, with a hyphen") << u"вк-12"_s << QList<qint64>{2, 3};
    // The wildcard takes both X_1% and XA1; the escaped form in the next row takes only the part
    // number that really has an underscore.
    QTest::newRow("an underscore as a wildcard") << u"x_1"_s << QList<qint64>{4, 5};
    QTest::newRow("an underscore escaped") << u"x\\_1"_s << QList<qint64>{4};
    // All five part numbers contain a 1, so a percent read as a wildcard would let every one of
    // them through. Escaped, it leaves only X_1%.
    QTest::newRow("a percent escaped") << u"1\\%"_s << QList<qint64>{4};
}

// Separators of every kind and look-alike letters, by the statement and by the search keys.
void StoreTest::findsAPartNumberHoweverItIsSpelt()
{
    QFETCH(QString, typed);
    QFETCH(QList<qint64>, keys);
    // with() returns a changed copy and leaves this request as it is, so each of the five below
    // differs from the defaults in its part number alone.
    const Request request;
    insertRequests({request.with(&Request::partNumber, u"0\u00a0986\t016\u2013150"_s),
                    request.with(&Request::partNumber, u"ВК-12"_s),
                    request.with(&Request::partNumber, u"BK 12"_s),
                    request.with(&Request::partNumber, u"X_1%"_s),
                    request.with(&Request::partNumber, u"XA1"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    RequestFilter filter;
    filter.partNumber = typed;

    QCOMPARE(listedKeys(store->list(filter)), keys);
    QTRY_VERIFY(!store->isReadingInBackground());
    QCOMPARE(listedKeys(store->list(filter)), keys);
}

void StoreTest::readsEachValueByItsColumnsType()
{
    insertRequests({Request()
                        .with(&Request::partNumber, u"A-1"_s)
                        .with(&Request::purchasePrice, 1500)
                        .with(&Request::salePrice, u"12,50"_s)
                        .with(&Request::priceDate, 40000)
                        .with(&Request::status, 2),
                    Request()});
    // Request 2 gets three NULLs, while its sale price and status keep their zeros and its part
    // number stays ''. One row thus shows that NULL, zero and an empty text are read as different
    // values.
    execSql(u"update T1 set Who = NULL, PriceZ = NULL, DateP = NULL where Number = 2"_s);
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const QStringList columns{u"Art"_s,   u"Who"_s,   u"PriceZ"_s, u"PriceP"_s,
                              u"DateP"_s, u"DateZ"_s, u"Flag1"_s};

    const std::optional<QVariantList> first = store->exactValues(1, columns);
    const std::optional<QVariantList> second = store->exactValues(2, columns);
    // Checked before either is dereferenced below, since reading an empty optional is undefined
    // behaviour.
    QVERIFY(first && second);
    // A price stored as text with a decimal comma reads as its number; a date stored as a number
    // counts days from the date zero.
    QCOMPARE(*first, (QVariantList{QByteArray("A-1"), QByteArray(""), 1500.0, 12.5,
                                   QDate(2009, 7, 6), QDate(2011, 3, 6), qint64(2)}));
    // NULL comes back as an invalid QVariant whatever the column's type, and '' as an empty byte
    // array. The values stand in the order the columns were asked for.
    QCOMPARE(*second, (QVariantList{QByteArray(""), QVariant(), QVariant(), 0.0, QVariant(),
                                    QDate(2011, 3, 6), qint64(0)}));
    // No such request: the result is empty, which is not the same as a row full of NULLs.
    QVERIFY(!store->exactValues(3, columns));
    // The list reads its values as a write reads them to check that a request is as listed.
    const ListedRequests list = store->list({});
    // Both sides use the list's own columns in the list's order. value_or() turns a missing
    // request into an empty row, so the comparison fails instead of reading an empty optional.
    QCOMPARE(listedRequest(list, list.rowOf(1)).values,
             store->exactValues(1, list.columns()).value_or(QVariantList()));
}

void StoreTest::sortsKeepingEqualValuesInStoredOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<qint64>>("ascending");
    QTest::addColumn<QList<qint64>>("descending");

    // The values of a row become requests 1, 2, 3 and so on. Here ель (3) comes before ёрш (1)
    // because ё counts as е and л comes before р. By code units ё lies after я, and ёрш would be
    // last.
    QTest::newRow("Russian alphabet, ё with е")
        << Russian << Schema::Name
        << QVariantList{u"ёрш"_s, u"яма"_s, u"ель"_s, u"Арбуз"_s, u"бумага"_s}
        << QList<qint64>{4, 5, 3, 1, 2} << QList<qint64>{2, 1, 3, 5, 4};
    // By code units the capital would put Banana first and give 2, 3, 1; the collation gives
    // apple, Banana, cherry.
    QTest::newRow("English, letter case aside")
        << English << Schema::Name << QVariantList{u"cherry"_s, u"Banana"_s, u"apple"_s}
        << QList<qint64>{3, 2, 1} << QList<qint64>{1, 2, 3};
    // B is 0x42, a is 0x61, b is 0x62 and é is 0xE9, hence 4, 3, 1, 2: capitals before small
    // letters and accented ones at the end.
    QTest::newRow("C locale, code units")
        << QLocale::c() << Schema::Name << QVariantList{u"b"_s, u"é"_s, u"a"_s, u"B"_s}
        << QList<qint64>{4, 3, 1, 2} << QList<qint64>{2, 1, 3, 4};
    // Descending is not ascending read backwards, which would give 3, 1, 4, 2. Equal texts keep
    // their stored order in both directions, so 1 stays before 3 and 2 before 4.
    QTest::newRow("equal texts in stored order both ways")
        << Russian << Schema::Customer << QVariantList{u"Б"_s, u"А"_s, u"Б"_s, u"А"_s}
        << QList<qint64>{2, 4, 1, 3} << QList<qint64>{1, 3, 2, 4};
    // "ёлка" written with ё, and with е and a combining diaeresis: one text to the collation.
    const QVariantList spruces{u"\u0451лка"_s, u"\u0435\u0308лка"_s, u"\u0435лка"_s};
    // Requests 1 and 2 are equal and stay in stored order. Plain е (3) is a different text and
    // comes before them ascending, after them descending.
    QTest::newRow("ё two ways, Russian") << Russian << Schema::Supplier << spruces
                                         << QList<qint64>{3, 1, 2} << QList<qint64>{1, 2, 3};
    QTest::newRow("ё two ways, English") << English << Schema::Supplier << spruces
                                         << QList<qint64>{3, 1, 2} << QList<qint64>{1, 2, 3};
    // Request 1 starts with U+0451 and the others with U+0435, so it is last. Of those two, U+0308
    // in request 2 is below U+043B in request 3, which gives 2, 3, 1.
    QTest::newRow("ё two ways, C locale: apart")
        << QLocale::c() << Schema::Supplier << spruces << QList<qint64>{2, 3, 1}
        << QList<qint64>{1, 3, 2};
    QTest::newRow("a soft hyphen, which the collation ignores")
        << Russian << Schema::Name << QVariantList{u"Ар\u00adбуз"_s, u"Арбуз"_s, u"Ананас"_s}
        << QList<qint64>{3, 1, 2} << QList<qint64>{1, 2, 3};
    // NULL comes before '', and '' before the letters. Here no two values are equal, so descending
    // is the exact reverse and NULL is last.
    QTest::newRow("NULL first among texts")
        << Russian << Schema::Name << QVariantList{u"б"_s, QVariant(), u""_s, u"а"_s}
        << QList<qint64>{2, 3, 4, 1} << QList<qint64>{1, 4, 3, 2};
    // The order is NULL, 9.5, 10, 12.5, 100. Compared as texts, 100 would come before 9.5, and
    // "12,50" has to be read as a number to land between 10 and 100.
    QTest::newRow("numbers as numbers, NULL first, a decimal comma text")
        << Russian << Schema::SalePrice << QVariantList{10, 9.5, QVariant(), 100, u"12,50"_s}
        << QList<qint64>{3, 2, 1, 5, 4} << QList<qint64>{4, 5, 1, 2, 3};
    // 45000 days after 30 December 1899 is 15 March 2023, so request 1 falls between the two dates
    // stored as texts.
    QTest::newRow("dates as dates, a day count among texts")
        << English << Schema::RequestDate
        << QVariantList{45000, u"2022-05-01"_s, u"2023-12-31"_s, QVariant()}
        << QList<qint64>{4, 2, 1, 3} << QList<qint64>{3, 1, 2, 4};
    QTest::newRow("statuses") << Russian << Schema::Status << QVariantList{2, 0, 4, 0}
                              << QList<qint64>{2, 4, 1, 3} << QList<qint64>{3, 1, 2, 4};
}

void StoreTest::sortsKeepingEqualValuesInStoredOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    QFETCH(QList<qint64>, ascending);
    QFETCH(QList<qint64>, descending);
    // Set before the store is opened, so that whatever the store prepares for sorting is prepared
    // under the locale of the row.
    QLocale::setDefault(locale);
    insertColumnValues(column, values);
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    QTRY_VERIFY(!store->isReadingInBackground());

    QCOMPARE(listedKeys(store->list({}, {column, false})), ascending);
    QCOMPARE(listedKeys(store->list({}, {column, true})), descending);
    // No column at all and a column name that does not exist both fall back to the stored order;
    // neither fails nor gives an empty list.
    const QList<qint64> storedOrder = keysUpTo(values.size());
    QCOMPARE(listedKeys(store->list({}, {})), storedOrder);
    QCOMPARE(listedKeys(store->list({}, {u"Nothing"_s, false})), storedOrder);
}

// A list this long is sorted by the ranks of the whole column, which are kept between lists:
// the store's own write and another desk's both make it read them again.
void StoreTest::longSortedListFollowsEveryWrite()
{
    QLocale::setDefault(Russian);
    // Inserts exactly DefaultShortList requests with i running from 1, so the key equals i. The
    // customers repeat every 97 requests: keys 97, 194 and so on have М0, the smallest text, and
    // 97 is the first of them in stored order.
    execSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            u"insert into T1 (Art, ArtInd, Name, NameInd, Who, WhoInd, Gde, GdeInd, Flag1) "
            u"select '', '', '', '', 'М' || (i % 97), 'м' || (i % 97), '', '', 0 from n"_s,
            {ListSorter::DefaultShortList});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto other = m_log.openStore();
    QTRY_VERIFY(!store->isReadingInBackground());
    const ListOrder byCustomer{Schema::Customer, false};
    QCOMPARE(store->list({}, byCustomer).key(0), 97);

    // Я sorts after М, so this change moves request 97 from the first place to the last. The next
    // request with М0, 194, must then lead; ranks kept from the first list would still put 97
    // there.
    TestLog::changeElsewhere(*store, [&other] {
        RequestValues last;
        last.customer = u"Я"_s;
        last.untouched = everyFieldBut({RequestField::Customer});
        QCOMPARE(updateRequest(*other, last, byKey(97)), WriteFailure::None);
    });
    ListedRequests list = store->list({}, byCustomer);
    QCOMPARE(list.key(list.count() - 1), 97);
    QCOMPARE(list.key(0), 194);

    WrittenRequest added;
    // А sorts before every М, so the new request must come first although it is the newest.
    // Request 97 at the end shows that the other desk's change is still taken into account.
    QCOMPARE(insertRequest(*store, withChoices(u"А"_s, QString(), QString()), {}, &added),
             WriteFailure::None);
    list = store->list({}, byCustomer);
    QCOMPARE(list.count(), ListSorter::DefaultShortList + 1);
    QCOMPARE(list.key(0), added.key);
    QCOMPARE(list.key(list.count() - 1), 97);
}

void StoreTest::insertStoresEveryField()
{
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto check = m_log.openStore();

    // The day is taken on both sides of the insert, because the store dates a new request itself
    // and midnight may pass in between. Either day is accepted below.
    const QDate before = QDate::currentDate();
    WrittenRequest written;
    QCOMPARE(insertRequest(*store, sample(), {}, &written), WriteFailure::None);
    const QDate after = QDate::currentDate();

    QCOMPARE(written.key, 1);
    QCOMPARE(listedKeys(check->list({})), QList<qint64>{1});
    compareWithSample(*check, 1);
    const QString requestDate = stored(*check, 1, u"DateZ"_s);
    QVERIFY2(requestDate == u'\'' + DateText(before) + u'\'' ||
                 requestDate == u'\'' + DateText(after) + u'\'',
             qPrintable(requestDate));
}

void StoreTest::updateRewritesAllButTheKeyAndRequestDate()
{
    // Every value that is compared here differs from the sample's, so a column the update forgot
    // would keep its old value and show. Two identical requests are inserted: 2 is updated and 1
    // proves that the statement reached no other row.
    const Request old = Request()
                            .with(&Request::partNumber, u"OLD"_s)
                            .with(&Request::name, u"Старое"_s)
                            .with(&Request::customer, u"Кто"_s)
                            .with(&Request::supplier, u"Где"_s)
                            .with(&Request::currency, u"USD"_s)
                            .with(&Request::purchasePrice, 1)
                            .with(&Request::salePrice, 2)
                            .with(&Request::deliveryTerms, u"долго"_s)
                            .with(&Request::priceDate, u"2001-01-02"_s)
                            .with(&Request::requestDate, u"2001-01-01"_s)
                            .with(&Request::status, 1);
    insertRequests({old, old});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto check = m_log.openStore();
    const QStringList untouched = storedRow(*check, 1, RequestColumns);

    QCOMPARE(updateRequest(*store, sample(), byKey(2)), WriteFailure::None);

    compareWithSample(*check, 2);
    // The sample check leaves DateZ out; an update must keep the day the request was made, where
    // an insert would write today's.
    QCOMPARE(stored(*check, 2, u"DateZ"_s), u"'2001-01-01'"_s);
    QCOMPARE(listedKeys(check->list({})), (QList<qint64>{1, 2}));
    QCOMPARE(storedRow(*check, 1, RequestColumns), untouched);
}

void StoreTest::deleteRemovesOnlyItsRequest()
{
    // The middle one of three is deleted, so a delete that also took a neighbour on either side
    // would be noticed.
    insertRequests({Request().with(&Request::name, u"первая"_s),
                    Request().with(&Request::name, u"вторая"_s),
                    Request().with(&Request::name, u"третья"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto check = m_log.openStore();
    const QStringList first = storedRow(*check, 1, RequestColumns);
    const QStringList third = storedRow(*check, 3, RequestColumns);

    QCOMPARE(deleteRequest(*store, byKey(2)), WriteFailure::None);

    QCOMPARE(listedKeys(check->list({})), (QList<qint64>{1, 3}));
    // Read by its key and not through the list, which shows that the row is gone from the table
    // and not merely left out of the list.
    QVERIFY(check->storedValues(2, RequestColumns).isEmpty());
    QCOMPARE(storedRow(*check, 1, RequestColumns), first);
    QCOMPARE(storedRow(*check, 3, RequestColumns), third);
}

void StoreTest::textsAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("text");

    // A null text from an empty control must still be stored as '' and never as NULL.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << u""_s;
    QTest::newRow("spaces at the ends") << u"  w712  "_s;
    QTest::newRow("only spaces") << u"   "_s;
}

// Saved both ways the editor can: as a new request (2) and over the request 1.
void StoreTest::textsAreStoredAsTyped()
{
    QFETCH(QString, text);
    insertRequests({Request().with(&Request::partNumber, u"old"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    RequestValues values;
    // All six text fields get the same text, so one expected value serves every text column and
    // every search key.
    values.partNumber = values.name = values.customer = values.supplier = values.currency =
        values.deliveryTerms = text;
    // A write without a valid status is refused, and the texts would never reach the table.
    values.statusIndex = 0;

    QCOMPARE(insertRequest(*store, values), WriteFailure::None);
    QCOMPARE(updateRequest(*store, values, byKey(1)), WriteFailure::None);

    // The texts are already lower case, so each search key equals its text.
    const QStringList textColumns{u"Art"_s,    u"ArtInd"_s, u"Name"_s,   u"NameInd"_s, u"Who"_s,
                                  u"WhoInd"_s, u"Gde"_s,    u"GdeInd"_s, u"Valuta"_s,  u"Srok"_s};
    // The quotes around a null text give '' just as around an empty one, so both rows expect an
    // empty text and a NULL would fail. Spaces at the ends must survive in the search key as well
    // as in the text.
    const QStringList expected(textColumns.size(), u'\'' + text + u'\'');
    QCOMPARE(storedRow(*store, 1, textColumns), expected);
    QCOMPARE(storedRow(*store, 2, textColumns), expected);
}

void StoreTest::statusIsStoredAsItsDigit_data()
{
    QTest::addColumn<int>("statusIndex");
    for (int index = 0; index <= 4; ++index)
        QTest::addRow("%d", index) << index;
}

void StoreTest::statusIsStoredAsItsDigit()
{
    QFETCH(int, statusIndex);
    insertRequests({Request().with(&Request::status, 9)}); // a value no status maps to
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    RequestValues values = sample();
    values.statusIndex = statusIndex;

    QCOMPARE(insertRequest(*store, values), WriteFailure::None);
    QCOMPARE(updateRequest(*store, values, byKey(1)), WriteFailure::None);

    // Request 1 was updated and had 9 before, request 2 was inserted, so the two ways of writing
    // are checked apart.
    QCOMPARE(stored(*store, 1, u"Flag1"_s), QString::number(statusIndex));
    QCOMPARE(stored(*store, 2, u"Flag1"_s), QString::number(statusIndex));
}

void StoreTest::requestWithoutStatusIsNotWritten_data()
{
    // The two values just outside the range 0 to 4. Both an insert and an update must refuse them
    // with NoStatus, and the request already stored keeps its status 2.
    QTest::addColumn<int>("statusIndex");
    QTest::newRow("-1 means none") << -1;
    QTest::newRow("5 is not a status") << 5;
}

// Stored with no status, a request would never be listed again.
void StoreTest::requestWithoutStatusIsNotWritten()
{
    QFETCH(int, statusIndex);
    insertRequests({Request().with(&Request::status, 2)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const QStringList before = storedTable(*store);
    RequestValues values = sample();
    values.statusIndex = statusIndex;

    QCOMPARE(insertRequest(*store, values), WriteFailure::NoStatus);
    QCOMPARE(updateRequest(*store, values, byKey(1)), WriteFailure::NoStatus);

    QCOMPARE(writeFailureMessage(WriteFailure::NoStatus), u"Ошибка записи данных в БД!"_s);
    QCOMPARE(storedTable(*store), before);
}

void StoreTest::priceDateIsStoredAsItsText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("priceDate");

    QTest::newRow("date") << QDate(2011, 3, 5) << u"'2011-03-05'"_s;
    QTest::newRow("leap day") << QDate(2012, 2, 29) << u"'2012-02-29'"_s;
    QTest::newRow("date zero") << QDate(1899, 12, 30) << u"'1899-12-30'"_s;
    // A missing price date is stored as the date zero and not as NULL, so once stored it cannot be
    // told from the date zero given in the row above.
    QTest::newRow("null") << QDate() << u"'1899-12-30'"_s;
    // QDate makes 30 February an invalid date, which is then treated like a null one instead of
    // being moved to 2 March.
    QTest::newRow("not in the calendar") << QDate(2011, 2, 30) << u"'1899-12-30'"_s;
}

void StoreTest::priceDateIsStoredAsItsText()
{
    QFETCH(QDate, date);
    QFETCH(QString, priceDate);
    // The stored date differs from each one tried, so the update has to write DateP even when the
    // new date is null.
    insertRequests({Request().with(&Request::priceDate, u"2000-01-01"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    RequestValues values = sample();
    values.priceDate = date;

    QCOMPARE(insertRequest(*store, values), WriteFailure::None);
    QCOMPARE(updateRequest(*store, values, byKey(1)), WriteFailure::None);

    QCOMPARE(stored(*store, 1, u"DateP"_s), priceDate);
    QCOMPARE(stored(*store, 2, u"DateP"_s), priceDate);
}

void StoreTest::writeOfAMissingRequestChangesNothing_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<qint64>("key");

    QTest::newRow("update 99") << Write::Edit << qint64(99);
    QTest::newRow("delete 99") << Write::Delete << qint64(99);
    QTest::newRow("update -1") << Write::Edit << qint64(-1);
    QTest::newRow("delete 0") << Write::Delete << qint64(0);
}

// Nothing is written, and nothing is held that would keep another desk from writing.
void StoreTest::writeOfAMissingRequestChangesNothing()
{
    QFETCH(Write, write);
    QFETCH(qint64, key);
    insertRequests(
        {Request().with(&Request::name, u"первая"_s), Request().with(&Request::name, u"вторая"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto other = m_log.openStore();
    const QStringList before = storedTable(*other);

    WrittenRequest written;
    // A missing request is no failure when the write names it by key alone: there was no listed
    // row it could have departed from. That nothing was done can be seen only by changedNothing().
    // A request that was listed and then deleted gives ChangedElsewhere instead.
    QCOMPARE(perform(*store, write, key, written), WriteFailure::None);

    QVERIFY(written.changedNothing());
    QCOMPARE(storedTable(*other), before);
    // A transaction or lock left open by the write that found nothing would make this insert at
    // the other desk fail.
    QCOMPARE(insertRequest(*other, sample()), WriteFailure::None);
}

void StoreTest::everyWriteIsSeenAtOnceByAnotherDesk_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QList<qint64>>("keysAfter");

    // The write is made on request 1 of two, so the insert adds 3 and the delete leaves 2. Request
    // 2 is there in all three rows, which the other desk's update at the end of the test relies
    // on.
    QTest::newRow("insert") << Write::Add << QList<qint64>{1, 2, 3};
    QTest::newRow("update") << Write::Edit << QList<qint64>{1, 2};
    QTest::newRow("delete") << Write::Delete << QList<qint64>{2};
}

// Each write commits at once, and holds nothing that keeps the other desk from writing.
void StoreTest::everyWriteIsSeenAtOnceByAnotherDesk()
{
    QFETCH(Write, write);
    QFETCH(QList<qint64>, keysAfter);
    insertRequests({Request(), Request()});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto other = m_log.openStore();
    const QStringList before = storedTable(*other);

    WrittenRequest written;
    QCOMPARE(perform(*store, write, 1, written), WriteFailure::None);

    QVERIFY(storedTable(*other) != before);
    QCOMPARE(listedKeys(other->list({})), keysAfter);
    QCOMPARE(updateRequest(*other, sample(), byKey(2)), WriteFailure::None);
    // Read through the first store, so the case also proves the opposite direction: after its own
    // write a store sees what the other desk has written since.
    compareWithSample(*store, 2);
}

void StoreTest::editKeepsUntouchedFieldsByteForByte()
{
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    // The expected row is read before the edit and only Srok is replaced in it. All other columns,
    // the 17-digit price, the NULLs and the unusual search key included, must come back exactly as
    // they were.
    QStringList expected = storedRow(*store, 2, RequestColumns);
    expected[RequestColumns.indexOf(u"Srok"_s)] = u"'новый срок'"_s;

    QCOMPARE(updateRequest(*store, withTermsOnly(u"новый срок"_s), byKey(2)), WriteFailure::None);

    QCOMPARE(storedRow(*store, 2, RequestColumns), expected);
}

void StoreTest::copyTakesOverUntouchedFieldsByteForByte()
{
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    RequestValues values = withTermsOnly(u"новый срок"_s);
    // Replaces the set withTermsOnly() made, because a copy needs a status of its own besides the
    // typed terms. Everything still named here comes from request 2.
    values.untouched = everyFieldBut({RequestField::DeliveryTerms, RequestField::Status});
    values.statusIndex = 1;

    WrittenRequest copy;
    QCOMPARE(insertRequest(*store, values, readStoredValues(*store, 2, copiedColumns()), &copy),
             WriteFailure::None);

    QCOMPARE(copy.key, 4);
    // Srok is taken out since the copy has new terms. The two rows are compared as stored texts,
    // so a value that went through a number format or lost its blanks on the way would differ.
    QStringList taken = copiedColumns();
    taken.removeOne(u"Srok"_s);
    QCOMPARE(storedRow(*store, 4, taken), storedRow(*store, 2, taken));
    // What a copy does not take over: the typed terms, the status chosen for it in place of the
    // original's 3, and today as the request date.
    QCOMPARE(
        storedRow(*store, 4, {u"Srok"_s, u"Flag1"_s, u"DateZ"_s}),
        (QStringList{u"'новый срок'"_s, u"1"_s, u'\'' + DateText(QDate::currentDate()) + u'\''}));
}

void StoreTest::requestChangedAtAnotherDeskIsNotOverwritten_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<OtherWrites>("elsewhere");
    QTest::addColumn<StoredState>("state");

    struct Change {
        const char* name;
        OtherWrites writes;
        StoredState state;
    };
    QList<Change> changes{
        {"it was changed", {{Elsewhere::Change, 3}}, StoredState::Changed},
        {"it was deleted", {{Elsewhere::Delete, 3}}, StoredState::Gone},
        {"another was changed", {{Elsewhere::Change, 1}}, StoredState::AsListed},
    };
    // Only a database that gives the highest key again after a delete can reach this state.
    // Elsewhere the new request gets another key, and the key check in writeElsewhere() would
    // fail.
    if (TestLog::reusesKeys()) {
        changes.append({"it was deleted and its key given to another",
                        {{Elsewhere::Delete, 3}, {Elsewhere::Add, 3}},
                        StoredState::Changed});
    }
    // Each change is combined with an update and a delete, which makes six rows, or eight where
    // keys are reused.
    for (const Write write : {Write::Edit, Write::Delete}) {
        for (const Change& change : changes) {
            QTest::addRow("%s, %s", write == Write::Edit ? "update" : "delete", change.name)
                << write << change.writes << change.state;
        }
    }
}

// The desk listed request 3; another desk then wrote. The desk's write goes on only when the
// request is still stored as listed, and otherwise leaves the other desk's work as it is.
void StoreTest::requestChangedAtAnotherDeskIsNotOverwritten()
{
    QFETCH(Write, write);
    QFETCH(OtherWrites, elsewhere);
    QFETCH(StoredState, state);
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto desk = m_log.openStore();
    const auto other = m_log.openStore();
    const ListedRequests list = desk->list({});
    // Taken before the other desk writes, and with its values: they are what the stored row is
    // compared with later. This is how a different request under the same key 3 is recognised as
    // Changed although the key matches.
    const ListedRequest listed = listedRequest(list, list.rowOf(3));
    writeElsewhere(*other, elsewhere);
    const QStringList leftElsewhere = storedTable(*other);

    QCOMPARE(storedStateOf(*desk, listed), state);
    const WriteFailure failure = write == Write::Edit
                                     ? updateRequest(*desk, typedRequest(u"MINE"_s), listed)
                                     : deleteRequest(*desk, listed);

    // A change and a deletion give the same failure. The table must be exactly as the other desk
    // left it, so the refused write may not have touched even one column of request 3.
    if (state != StoredState::AsListed) {
        QCOMPARE(failure, WriteFailure::ChangedElsewhere);
        QCOMPARE(storedTable(*other), leftElsewhere);
        return;
    }
    QCOMPARE(failure, WriteFailure::None);
    // Only request 1 was changed elsewhere, so the write on request 3 goes through and the other
    // desk's terms stay in place. After a delete, reading request 3 gives an empty row.
    QCOMPARE(stored(*other, 1, u"Srok"_s), u"'другой срок'"_s);
    QCOMPARE(storedRow(*other, 3, {u"Art"_s}),
             write == Write::Edit ? QStringList{u"'MINE'"_s} : QStringList());
}

void StoreTest::undoPutsBackEveryStoredByte_data()
{
    QTest::addColumn<Write>("write");
    QTest::newRow("add") << Write::Add;
    QTest::newRow("copy") << Write::Copy;
    QTest::newRow("edit") << Write::Edit;
    QTest::newRow("delete") << Write::Delete;
}

// An undone delete puts the request back under its own key.
void StoreTest::undoPutsBackEveryStoredByte()
{
    QFETCH(Write, write);
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto check = m_log.openStore();
    const QStringList before = storedTable(*check);

    WrittenRequest written;
    QCOMPARE(perform(*store, write, 2, written), WriteFailure::None);
    // Without this check a write that did nothing would pass, since an undo of nothing also leaves
    // the table as it was.
    QVERIFY(storedTable(*check) != before);
    QCOMPARE(undoWrite(*store, written), WriteFailure::None);

    QCOMPARE(storedTable(*check), before);
}

// Each undo puts the table back as it was before the write it takes back.
void StoreTest::undoesWritesNewestFirstBackToTheStart()
{
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto check = m_log.openStore();

    // The added request 4 is edited, then another deleted and a third copied.
    const QList<std::pair<Write, qint64>> writes{
        {Write::Add, 0}, {Write::Edit, 4}, {Write::Delete, 2}, {Write::Copy, 1}};
    // Kept in step: each entry is the table as it was before the write at the same place in
    // history. Taking both from the end pairs every undo with the table it has to restore.
    QList<QStringList> beforeEach;
    QList<WrittenRequest> history;
    for (const auto& [write, key] : writes) {
        beforeEach.append(storedTable(*check));
        WrittenRequest written;
        QCOMPARE(perform(*store, write, key, written), WriteFailure::None);
        history.append(written);
    }
    // Three requests and the added one make four, the delete leaves three and the copy makes four
    // again.
    QCOMPARE(storedTable(*check).size(), 4);

    // The order is needed: to undo the add while its edit still stood would find request 4 changed
    // since, and be refused.
    while (!history.isEmpty()) {
        QCOMPARE(undoWrite(*store, history.takeLast()), WriteFailure::None);
        QCOMPARE(storedTable(*check), beforeEach.takeLast());
    }
}

void StoreTest::undoLeavesARequestTouchedSinceAlone_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<OtherWrites>("elsewhere");
    // The add makes request 4; the edit and the delete are of request 3, the newest.
    QTest::newRow("added, then changed") << Write::Add << OtherWrites{{Elsewhere::Change, 4}};
    // The undo of an add has nothing left to remove here, yet it must report ChangedElsewhere and
    // not success.
    QTest::newRow("added, then deleted") << Write::Add << OtherWrites{{Elsewhere::Delete, 4}};
    QTest::newRow("edited, then changed") << Write::Edit << OtherWrites{{Elsewhere::Change, 3}};
    QTest::newRow("edited, then deleted") << Write::Edit << OtherWrites{{Elsewhere::Delete, 3}};
    if (!TestLog::reusesKeys())
        return;
    QTest::newRow("edited, then deleted and its key given to another")
        << Write::Edit << OtherWrites{{Elsewhere::Delete, 3}, {Elsewhere::Add, 3}};
    // Putting request 3 back would need a key that now belongs to another desk's request, so the
    // undo must be refused rather than replace that one.
    QTest::newRow("deleted, then its key given to another")
        << Write::Delete << OtherWrites{{Elsewhere::Add, 3}};
}

void StoreTest::undoLeavesARequestTouchedSinceAlone()
{
    QFETCH(Write, write);
    QFETCH(OtherWrites, elsewhere);
    insertAwkwardRequests();
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto other = m_log.openStore();
    WrittenRequest written;
    // The 3 is the request for an edit or a delete; an add ignores it and makes request 4, which
    // is why the rows for an add name 4.
    QCOMPARE(perform(*store, write, 3, written), WriteFailure::None);
    writeElsewhere(*other, elsewhere);
    const QStringList touched = storedTable(*other);

    QCOMPARE(undoWrite(*store, written), WriteFailure::ChangedElsewhere);

    QCOMPARE(storedTable(*other), touched);
}

// Empty texts among them; NULL left out; the held lists, once read, the same as the statements'.
void StoreTest::choiceListsHoldEachTextOnceInByteOrder()
{
    // The three lists are read side by side, one request for each position. A "-" marks the places
    // that become NULL below, and each list holds at least one text twice.
    const QStringList customers{u"Петров"_s, u""_s,     u"-"_s,    u"a"_s,
                                u"B"_s,      u"Ёлка"_s, u"Zeta"_s, u"a"_s};
    const QStringList suppliers{u"Склад"_s, u"склад"_s, u"-"_s, u"Склад"_s,
                                u""_s,      u"Zeta"_s,  u"b"_s, u"A"_s};
    const QStringList currencies{u"RUB"_s, u"USD"_s, u"RUB"_s, u"-"_s,
                                 u"€"_s,   u"usd"_s, u"RUB"_s, u"$"_s};
    for (int at = 0; at < customers.size(); ++at) {
        insertRequests({Request()
                            .with(&Request::customer, customers[at])
                            .with(&Request::supplier, suppliers[at])
                            .with(&Request::currency, currencies[at])});
    }
    execSql(u"update T1 set Who = NULL where Who = '-'"_s);
    execSql(u"update T1 set Gde = NULL where Gde = '-'"_s);
    execSql(u"update T1 set Valuta = NULL where Valuta = '-'"_s);
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    // The order is that of the UTF-8 bytes: '' first, then capitals before small Latin letters,
    // then Cyrillic, with Ё (U+0401) before П (U+041F). Currencies have no '' because no request
    // was given one, and NULL adds no entry.
    const QList<QStringList> expected{{u""_s, u"B"_s, u"Zeta"_s, u"a"_s, u"Ёлка"_s, u"Петров"_s},
                                      {u""_s, u"A"_s, u"Zeta"_s, u"b"_s, u"Склад"_s, u"склад"_s},
                                      {u"$"_s, u"RUB"_s, u"USD"_s, u"usd"_s, u"€"_s}};
    const auto lists = [&store] {
        return QList<QStringList>{store->choiceTexts(ChoiceList::Customers),
                                  store->choiceTexts(ChoiceList::Suppliers),
                                  store->choiceTexts(ChoiceList::Currencies)};
    };

    // The first comparison does not wait for the background reading and the second does, so the
    // answer may not depend on whether the lists are held yet.
    QCOMPARE(lists(), expected);
    QTRY_VERIFY(!store->isReadingInBackground());
    QCOMPARE(lists(), expected);
}

// Once the lists are held, each write and each undo changes them as it changes the requests,
// and none makes them be read again.
void StoreTest::choiceListsFollowOwnWritesAndUndo()
{
    insertRequests({Request()
                        .with(&Request::customer, u"Иванов"_s)
                        .with(&Request::supplier, u"Склад"_s)
                        .with(&Request::currency, u"RUB"_s),
                    Request()
                        .with(&Request::customer, u"Петров"_s)
                        .with(&Request::supplier, u"Склад"_s)
                        .with(&Request::currency, u"RUB"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    QTRY_VERIFY(!store->isReadingInBackground());
    // All requests here, the edited and added ones included, have the same supplier, so that list
    // must stay a single entry through every step, neither doubled by a write nor dropped by one.
    const auto compareLists = [&store](const QStringList& customers,
                                       const QStringList& currencies) {
        QCOMPARE(store->choiceTexts(ChoiceList::Customers), customers);
        QCOMPARE(store->choiceTexts(ChoiceList::Suppliers), QStringList{u"Склад"_s});
        QCOMPARE(store->choiceTexts(ChoiceList::Currencies), currencies);
    };

    WrittenRequest added;
    QCOMPARE(insertRequest(*store, withChoices(u"Агеев"_s, u"Склад"_s, u"USD"_s), {}, &added),
             WriteFailure::None);
    compareLists({u"Агеев"_s, u"Иванов"_s, u"Петров"_s}, {u"RUB"_s, u"USD"_s});
    WrittenRequest edited;
    QCOMPARE(updateRequest(*store, withChoices(u"Zeta"_s, u"Склад"_s, u"RUB"_s), byKey(1), &edited),
             WriteFailure::None);
    // Иванов had only request 1, so it leaves the list when that request is edited. Zeta goes to
    // the front because Latin letters come before Cyrillic in byte order.
    compareLists({u"Zeta"_s, u"Агеев"_s, u"Петров"_s}, {u"RUB"_s, u"USD"_s});
    WrittenRequest deleted;
    QCOMPARE(deleteRequest(*store, byKey(2), &deleted), WriteFailure::None);
    // Петров goes with its only request, but RUB stays, since request 1 still has it: a text
    // leaves a list only with the last request that uses it.
    compareLists({u"Zeta"_s, u"Агеев"_s}, {u"RUB"_s, u"USD"_s});

    // Undone newest first. The deleted request brings Петров back, the edit gives Иванов back in
    // place of Zeta, and the undone add takes away Агеев and USD, which no other request has.
    QCOMPARE(undoWrite(*store, deleted), WriteFailure::None);
    compareLists({u"Zeta"_s, u"Агеев"_s, u"Петров"_s}, {u"RUB"_s, u"USD"_s});
    QCOMPARE(undoWrite(*store, edited), WriteFailure::None);
    compareLists({u"Агеев"_s, u"Иванов"_s, u"Петров"_s}, {u"RUB"_s, u"USD"_s});
    QCOMPARE(undoWrite(*store, added), WriteFailure::None);
    compareLists({u"Иванов"_s, u"Петров"_s}, {u"RUB"_s});
    // The lists were followed in place: no write or undo has left a background reading running.
    QVERIFY(!store->isReadingInBackground());
}

void StoreTest::choiceListsShowAnotherDesksTexts()
{
    insertRequests({Request().with(&Request::customer, u"Иванов"_s)});
    m_log.takeOverDb();
    const auto store = m_log.openStore();
    const auto other = m_log.openStore();
    // Waits until the lists are held, so the other desk's insert meets a store that could answer
    // from texts that are now out of date.
    QTRY_VERIFY(!store->isReadingInBackground());
    const QStringList both{u"Иванов"_s, u"Чужой"_s};

    TestLog::changeElsewhere(*store, [&other] {
        QCOMPARE(insertRequest(*other, withChoices(u"Чужой"_s, QString(), QString())),
                 WriteFailure::None);
    });

    // The new text must be there at once, before any background reading has been waited for, and
    // again after it. И comes before Ч in byte order, so it stands at the end.
    QCOMPARE(store->choiceTexts(ChoiceList::Customers), both);
    QTRY_VERIFY(!store->isReadingInBackground());
    QCOMPARE(store->choiceTexts(ChoiceList::Customers), both);
}

// Runs the cases under a QCoreApplication, which provides the event loop the waiting checks need
// without a display. The class has its Q_OBJECT in this source file, so the generated moc code is
// included after it.
QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
