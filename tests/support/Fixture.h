// Fixtures for the tests: a temporary working directory, and a request file made from the
// project's schema with a few requests in it.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

// Makes a temporary directory the working directory while it lives.
class WorkingDirectory
{
public:
    WorkingDirectory();
    ~WorkingDirectory();
    QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
    QString m_previous;
};

// One request as the tests write it; search keys follow the program's rule unless given.
struct Request {
    QString partNumber;
    QString name;
    QString customer;
    QString supplier;
    QString currency;
    QVariant purchasePrice = 0;
    QVariant salePrice = 0;
    QString deliveryTerms;
    QVariant priceDate = QStringLiteral("2011-03-05");
    QVariant requestDate = QStringLiteral("2011-03-06");
    QVariant status = 0;

    // Request().with(&Request::art, u"W712"_s).with(&Request::flag1, 3)
    template <typename Field, typename Value>
    Request with(Field Request::*field, Value&& value) const
    {
        Request changed = *this;
        changed.*field = std::forward<Value>(value);
        return changed;
    }
};

Q_DECLARE_METATYPE(Request)

// While a window test checks the server (MainWindowFixture), ./db stands for the server's log:
// execSql() and scalar() first make ./db's requests a copy of the log's, and execSql() copies
// its change back to the log, as another desk's write. Empty functions end it.
struct DbStandIn {
    std::function<void()> copyLogToFile;
    std::function<void()> copyFileToLog;
};
void letDbStandFor(DbStandIn standIn);
// Makes ./db a copy of the log it stands for, if it stands for one, for a test that reads it
// itself.
void updateDbFromLog();

// Runs SQL on ./db; a failing statement fails the test run with the database's message.
void execSql(const QString& sql, const QVariantList& values = {});
// Creates ./db with the table the program expects.
void createRequestTable();
// The bytes of a file the program wrote; none when it cannot be read.
QByteArray fileContents(const QString& path);
// Inserts requests into ./db in order (their Number counts up from the last one).
void insertRequests(const QList<Request>& requests);
// Inserts requests 1 to 8, with what makes a filter, an order or a copy go wrong: letter cases,
// separators, the wildcard and quote characters typed as text; and, as another program wrote
// them, a search key in capitals (5), a NULL search key (6) and a NULL status (7), neither of which
// any filter lists, a price stored as text with a decimal comma and a date as a day count (2).
void insertOddRequests();
// Inserts requests 1, 2... into the empty table, one for each value, each as Request() makes it
// but for the column, which holds the value: in three statements, however many values.
void insertColumnValues(const QString& column, const QVariantList& values);
// A single value read straight from ./db.
QVariant scalar(const QString& sql);

// Every column of the request table, the key first.
extern const QStringList RequestColumns;
// The columns of a request, quoted so that NULL, '' and each storage class read apart.
QStringList storedColumns(int number, const QStringList& columns = RequestColumns);
