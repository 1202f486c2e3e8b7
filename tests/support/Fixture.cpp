/*
 * Makes, changes and reads ./db, the request file in the working directory, through short-lived
 * SQLite connections: each call that runs SQL opens the file and closes it again. The public
 * functions first bring ./db up to date with the server's log, if it stands for one, and execSql()
 * also copies the change back. The table must be created before requests are inserted, and the
 * fixtures that name requests by Number count on a table that was empty.
 */
#include "tests/support/Fixture.h"

#include "store/values/SearchKey.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without functions in it, ./db is an ordinary file and nothing is copied.
DbStandIn standIn;

// A connection for one scope. Statements must be finalized before the scope ends, since
// sqlite3_close() refuses to close a connection that still has one.
struct Database {
    sqlite3* handle = nullptr;
    Database() { sqlite3_open("db", &handle); }
    ~Database() { sqlite3_close(handle); }
};

[[noreturn]] void fail(sqlite3* handle)
{
    qFatal("fixture SQL failed: %s", sqlite3_errmsg(handle));
}

void bind(sqlite3* handle, sqlite3_stmt* statement, int index, const QVariant& value)
{
    int result = SQLITE_OK;
    // In Qt 6 a variant holding a null QString is not null itself, so a text field left unset is
    // stored as ''; storing NULL takes an empty QVariant.
    if (value.isNull()) {
        result = sqlite3_bind_null(statement, index);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        result = sqlite3_bind_int64(statement, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        result = sqlite3_bind_double(statement, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        // Bytes are bound as text without conversion, so a test can store text that is not valid
        // UTF-8.
        const QByteArray bytes = value.toByteArray();
        result = sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is gone at the end of this block,
        // before the statement runs.
        result = sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
    }
    if (result != SQLITE_OK)
        fail(handle);
}

void runOnDb(const QString& sql, const QVariantList& values)
{
    Database database;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* rest = text.constData();
    while (*rest) {
        // Compiles one statement and moves rest past it, so that the loop works through a whole
        // script such as the schema.
        if (sqlite3_prepare_v2(database.handle, rest, -1, &statement, &rest) != SQLITE_OK)
            fail(database.handle);
        // Blank space or a comment after the last semicolon compiles to no statement.
        if (!statement)
            continue;
        // Every statement of a script gets the whole list from placeholder 1 on, and SQLite
        // refuses an index beyond a statement's placeholders. SQL with values is therefore best
        // kept to one statement.
        for (int index = 0; index < values.size(); ++index)
            bind(database.handle, statement, index + 1, values[index]);
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW)
            fail(database.handle);
    }
}

QVariant scalarOfDb(const QString& sql)
{
    Database database;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.handle, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK)
        fail(database.handle);
    // Stays an empty QVariant both when there is no row and when the value is NULL.
    QVariant value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
            value = sqlite3_column_int64(statement, 0);
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, 0);
            break;
        case SQLITE_NULL:
            break;
        default:
            value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    return value;
}

} // namespace

WorkingDirectory::WorkingDirectory() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_directory.path());
}

WorkingDirectory::~WorkingDirectory()
{
    // Runs before m_directory is destroyed, so the directory is no longer the current one when it
    // is removed.
    QDir::setCurrent(m_previous);
}

void letDbStandFor(DbStandIn newStandIn)
{
    standIn = std::move(newStandIn);
}

void updateDbFromLog()
{
    if (standIn.copyLogToFile)
        standIn.copyLogToFile();
}

void execSql(const QString& sql, const QVariantList& values)
{
    // The log's state comes in before the change is made, so that the copy back carries the log's
    // latest requests and not an older state of ./db.
    updateDbFromLog();
    runOnDb(sql, values);
    if (standIn.copyFileToLog)
        standIn.copyFileToLog();
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void createRequestTable()
{
    QFile schema(QStringLiteral(TARVELO_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    execSql(QString::fromUtf8(schema.readAll()));
}

void insertRequests(const QList<Request>& requests)
{
    for (const Request& r : requests) {
        execSql(u"insert into T1 (Art,ArtInd,Name,NameInd,Who,WhoInd,Gde,GdeInd,Valuta,PriceZ,"
                u"PriceP,Srok,DateP,DateZ,Flag1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                {r.partNumber, SearchKey(r.partNumber), r.name, SearchKey(r.name), r.customer,
                 SearchKey(r.customer), r.supplier, SearchKey(r.supplier), r.currency,
                 r.purchasePrice, r.salePrice, r.deliveryTerms, r.priceDate, r.requestDate,
                 r.status});
    }
}

void insertOddRequests()
{
    insertRequests({
        Request()
            .with(&Request::partNumber, u"W 712/75"_s)
            .with(&Request::name, u"Фильтр масляный"_s),
        Request().with(&Request::partNumber, u"w71275"_s).with(&Request::name, u"Ёлка 100%"_s),
        Request().with(&Request::partNumber, u"0-986.016"_s).with(&Request::name, u"o'reilly"_s),
        Request().with(&Request::name, u"back\\slash_under"_s).with(&Request::status, 3),
        Request().with(&Request::name, u"Apple"_s).with(&Request::customer, u"Иванов"_s),
        Request().with(&Request::name, u"apple"_s).with(&Request::purchasePrice, 12.5),
        Request().with(&Request::name, u"Яблоко"_s).with(&Request::status, 4),
        Request().with(&Request::name, u"фильтр"_s).with(&Request::supplier, u"Склад"_s),
    });
    // The numbers follow the order above: 2 is the name with 100%, 5 is Apple, 6 is apple and 7 is
    // Яблоко. These values are written afterwards because insertRequests() derives each key with
    // SearchKey.
    execSql(u"update T1 set ArtInd = 'ABC-1', Art = 'ABC-1' where Number = 5"_s);
    execSql(u"update T1 set NameInd = NULL where Number = 6"_s);
    execSql(u"update T1 set Flag1 = NULL where Number = 7"_s);
    execSql(u"update T1 set PriceZ = '7,25', DateP = 40000 where Number = 2"_s);
}

void insertColumnValues(const QString& column, const QVariantList& values)
{
    // An empty list would still insert request 1 below, and leave the values clause without a row.
    if (values.isEmpty())
        return;
    insertRequests({Request()});
    const QString columns = RequestColumns.mid(1).join(u',');
    // Request 1 is the pattern, copied without its Number. For three values the counter yields 2
    // and 3, so two copies join it; for one value the counter still starts with 2, and the last
    // condition drops it.
    execSql(u"with recursive copies(copy) as (select 2 union all select copy + 1 from copies "
            u"where copy < ?1) insert into T1 (%1) select %1 from T1, copies "
            u"where Number = 1 and copy <= ?1"_s.arg(columns),
            {values.size()});
    QStringList keyedValues;
    for (int at = 0; at < values.size(); ++at)
        keyedValues.append(u"(%1, ?)"_s.arg(at + 1));
    // For two values the list reads (1, ?),(2, ?), which ties each value to its Number. The update
    // touches every request, so one without a value in the list would get NULL in the column.
    execSql(u"with keyed(request, value) as (values %1) "
            u"update T1 set %2 = (select value from keyed where request = Number)"_s.arg(
                keyedValues.join(u','), column),
            values);
}

QVariant scalar(const QString& sql)
{
    updateDbFromLog();
    return scalarOfDb(sql);
}

// The key must stay first: insertColumnValues() leaves it out with mid(1).
const QStringList RequestColumns = {u"Number"_s,  u"Art"_s,    u"ArtInd"_s, u"Name"_s,
                                    u"NameInd"_s, u"Who"_s,    u"WhoInd"_s, u"Gde"_s,
                                    u"GdeInd"_s,  u"Valuta"_s, u"PriceZ"_s, u"PriceP"_s,
                                    u"Srok"_s,    u"DateP"_s,  u"DateZ"_s,  u"Flag1"_s};

QStringList storedColumns(int number, const QStringList& columns)
{
    // Copied once for all columns, which are then read from the same state of ./db.
    updateDbFromLog();
    QStringList values;
    // A request that does not exist gives an empty string for each column, while a stored NULL
    // reads as the word NULL.
    for (const QString& column : columns)
        values.append(scalarOfDb(u"select quote("_s + column + u") from T1 where Number = "_s +
                                 QString::number(number))
                          .toString());
    return values;
}
