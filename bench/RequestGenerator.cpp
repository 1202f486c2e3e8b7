/*
 * Fills a new SQLite file with made-up requests, spread evenly over about ten years and drawn from
 * fixed word lists through one seeded random generator. generateRequests creates the table, then
 * builds row after row: helpers draw the part number, customer and status, and SearchKey derives a
 * key to store beside each of the four main texts. The helpers share one Dice, so a draw added,
 * removed or moved changes what later rows receive. The inserts run inside a single transaction,
 * and a failed insert ends the run with an exception.
 */
#include "bench/RequestGenerator.h"

#include "store/values/SearchKey.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <random>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const Schema =
    "CREATE TABLE T1 (Number INTEGER PRIMARY KEY, Art VARCHAR(100), ArtInd VARCHAR(100), "
    "Name VARCHAR(255), NameInd VARCHAR(255), Who VARCHAR(100), WhoInd VARCHAR(100), "
    "Gde VARCHAR(100), GdeInd VARCHAR(100), Valuta VARCHAR(10), PriceZ FLOAT, PriceP FLOAT, "
    "Srok VARCHAR(8192), DateP DATE, DateZ DATE, Flag1 INTEGER)";

// Number is left out, so SQLite assigns it in insertion order. The column order here must match
// the order of the values list in generateRequests, which is bound by position.
const char* const Insert =
    "insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,PriceP,Srok,"
    "DateP,DateZ,Flag1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

const QStringList Parts{u"Фильтр масляный"_s,
                        u"Фильтр воздушный"_s,
                        u"Фильтр топливный"_s,
                        u"Колодки тормозные"_s,
                        u"Диск тормозной"_s,
                        u"Подшипник ступицы"_s,
                        u"Ремень ГРМ"_s,
                        u"Ролик натяжителя"_s,
                        u"Свеча зажигания"_s,
                        u"Датчик давления масла"_s,
                        u"Сальник коленвала"_s,
                        u"Амортизатор передний"_s,
                        u"Рычаг подвески"_s,
                        u"Насос водяной"_s,
                        u"Термостат"_s,
                        u"Oil filter"_s,
                        u"Air filter"_s,
                        u"Brake pad set"_s,
                        u"Wheel bearing kit"_s,
                        u"Timing belt kit"_s,
                        u"Spark plug"_s,
                        u"Water pump"_s,
                        u"Shock absorber"_s,
                        u"Contactor"_s,
                        u"Подшипник шариковый"_s,
                        u"Ремкомплект насоса"_s,
                        u"Ёмкость расширительная"_s};

const QStringList Makers{u"MANN"_s,     u"Bosch"_s, u"Knecht"_s,  u"TRW"_s,   u"SKF"_s,
                         u"Febi"_s,     u"VAG"_s,   u"Renault"_s, u"IVECO"_s, u"Siemens"_s,
                         u"Mercedes"_s, u"ZF"_s,    u"NGK"_s,     u"Gates"_s, u"Sachs"_s};

const QStringList CustomerKinds{u"ООО «%1»"_s, u"ИП %1"_s, u"АО «%1»"_s, u"%1 Logistics"_s,
                                u"ТК «%1»"_s};
const QStringList CustomerNames{u"Автомир"_s,  u"Петров А.В."_s, u"Северсталь-Ремонт"_s,
                                u"Уралмаш"_s,  u"Volga"_s,       u"Магистраль"_s,
                                u"Кузнецов"_s, u"ТрансЛайн"_s,   u"Ромашка"_s,
                                u"Вектор"_s,   u"Сибирь"_s,      u"Нева"_s};
const QStringList Suppliers{u"Автодок"_s,       u"Exist"_s,        u"EuroParts GmbH"_s,
                            u"ПромПодшипник"_s, u"Электро-Снаб"_s, u"Восток-Импорт"_s,
                            u"ТракЗапчасть"_s,  u"ГидроМаш"_s,     u"АвтоЛидер"_s,
                            u"Emex"_s,          u"Партком"_s};
const QStringList Terms{u"5-10 дней"_s,         u"в наличии"_s, u"2-3 недели"_s,
                        u"под заказ 30 дней"_s, u"1-2 дня"_s,   QString()};
// Five lines of text, given to about one request in a hundred in place of an entry from Terms.
const QString LongTerms =
    u"Поставка 4-6 недель с даты оплаты\nОплата 100% предоплата\nДоставка до терминала ТК "
    u"за счёт покупателя\nГарантия 12 месяцев\nВозврат только при заводском браке"_s;

// Bounds must be above zero, because the draw is a remainder by the bound.
class Dice
{
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // Plain modulo keeps the same numbers on every standard library.
    int below(int bound) { return int(m_engine() % unsigned(bound)); }
    // Small values far more often than large ones, as repeat customers are.
    int skewedBelow(int bound) { return std::min(below(bound), below(bound)); }
    // Returns a reference into the list, so the list must be non-empty and outlive the result.
    template <typename List> const auto& pick(const List& list)
    {
        return list[below(int(list.size()))];
    }

private:
    std::mt19937 m_engine;
};

QString randomPartNumber(Dice& dice)
{
    const auto digits = [&dice](int count) {
        QString text;
        for (int digit = 0; digit < count; ++digit)
            text += QChar(u'0' + dice.below(10));
        return text;
    };
    // Eight equally likely shapes, the default standing for 7. Digits are drawn one by one as
    // text, so leading zeros survive.
    switch (dice.below(8)) {
    case 0:
        return u"W "_s + digits(3) + u"/"_s + digits(2);
    case 1:
        return u"0 986 "_s + digits(3) + u" "_s + digits(3);
    case 2:
        return QChar(u'1' + dice.below(8)) + u"K0 "_s + digits(3) + u" "_s + digits(3) +
               (dice.below(2) ? u" A"_s : QString());
    case 3:
        return u"82007"_s + digits(5);
    case 4:
        return u"OC "_s + digits(2 + dice.below(2));
    case 5:
        return u"62"_s + digits(2) + (dice.below(2) ? u"-2RS"_s : u"-2Z"_s);
    case 6:
        return u"A "_s + digits(3) + u" "_s + digits(3) + u" "_s + digits(2) + u" "_s + digits(2);
    default:
        return u"LF"_s + digits(4);
    }
}

QString randomCustomer(Dice& dice)
{
    // Five kinds times twelve names give 60 distinct customers; from 60 on the number is appended
    // to keep them distinct. For 137, 137 % 5 = 2 picks the kind and 27 % 12 = 3 the name, giving
    // "АО «Уралмаш» 137". The skew sends about 36% of requests to the first 60.
    const int which = dice.skewedBelow(300);
    return CustomerKinds[which % CustomerKinds.size()].arg(
               CustomerNames[(which / CustomerKinds.size()) % CustomerNames.size()]) +
           (which >= 60 ? u" "_s + QString::number(which) : QString());
}

// Old requests have mostly come to an end; new ones are mostly still searched or found.
int status(Dice& dice, double age)
{
    const int roll = dice.below(100);
    // Age runs from 1 for the first row down towards 0, so this branch covers roughly the newest
    // twentieth. There 55% get status 0 and none get 4; among older rows 45% get 4.
    if (age < 0.05)
        return roll < 55 ? 0 : roll < 85 ? 1 : roll < 95 ? 2 : 3;
    return roll < 8 ? 0 : roll < 20 ? 1 : roll < 35 ? 2 : roll < 55 ? 3 : 4;
}

struct Database {
    sqlite3* handle = nullptr;
    // Closing a null handle does nothing, so this also holds if opening never produced one.
    ~Database() { sqlite3_close(handle); }
    void execute(const char* sql)
    {
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(handle));
    }
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLite must take its own copy, since bytes is gone when this function returns. A null
    // QString is stored as empty text, not NULL. Numbers arrive as text too and are converted by
    // the column's affinity.
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QString price(int cents)
{
    // Padding keeps the cents at two digits: 12305 becomes "123.05", not "123.5".
    return QString::number(cents / 100) + u'.' +
           QString::number(cents % 100).rightJustified(2, u'0');
}

} // namespace

void generateRequests(const QString& path, int count)
{
    // sqlite3_open would open an existing file and the table would be added to it, so the path
    // must be unused.
    if (QFile::exists(path))
        throw std::runtime_error("the file exists already");
    Database database;
    if (sqlite3_open(path.toUtf8().constData(), &database.handle) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(database.handle));
    database.execute(Schema);
    // One transaction for all rows spares a commit per insert.
    database.execute("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database.handle, Insert, -1, &insert, nullptr);
    // The fixed seed makes repeated runs of the same build draw the same numbers.
    Dice dice(20111);
    const QDate first(2016, 1, 4);
    const qint64 days = first.daysTo(QDate(2025, 12, 30));
    for (int number = 0; number < count; ++number) {
        const double age = 1.0 - double(number) / count;
        // Multiplying before dividing keeps the spread even: with four rows over 3648 days the
        // offsets are 0, 912, 1824 and 2736. Dates therefore never go backwards as the row number
        // grows. With a count of zero the loop is skipped and the table stays empty.
        const QDate asked = first.addDays(days * number / std::max(count, 1));
        const QString partNumber = randomPartNumber(dice);
        const QString name = dice.pick(Parts) + u' ' + dice.pick(Makers) +
                             (dice.below(3) ? u' ' + partNumber : QString());
        const QString customer = randomCustomer(dice);
        const QString supplier = Suppliers[dice.skewedBelow(int(Suppliers.size()))];
        const int roll = dice.below(10);
        const QString currency = roll < 7 ? u"RUB"_s : roll < 9 ? u"EUR"_s : u"USD"_s;
        const int purchase = 100 + dice.below(5000000);
        // Adds a markup of 5 to 30 percent in whole cents. The largest product, about 150 million,
        // fits an int.
        const int sale = purchase + purchase * (5 + dice.below(26)) / 100;
        const QString terms = dice.below(100) == 0 ? LongTerms : dice.pick(Terms);
        const QStringList values{partNumber,
                                 SearchKey(partNumber),
                                 name,
                                 SearchKey(name),
                                 customer,
                                 SearchKey(customer),
                                 supplier,
                                 SearchKey(supplier),
                                 currency,
                                 price(purchase),
                                 price(sale),
                                 terms,
                                 DateText(asked.addDays(-dice.below(10))),
                                 DateText(asked),
                                 QString::number(status(dice, age))};
        // SQLite numbers parameters from 1, the list from 0.
        for (int column = 0; column < values.size(); ++column)
            bindText(insert, column + 1, values[column]);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(database.handle));
        // A stepped statement must be reset before it can be bound again; old bindings remain, but
        // the next row overwrites all fifteen.
        sqlite3_reset(insert);
    }
    // Must come before the handle is closed, as sqlite3_close refuses while a statement is still
    // open.
    sqlite3_finalize(insert);
    database.execute("COMMIT");
}
