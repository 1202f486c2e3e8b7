// Makes the program's own writes, one after another, until it is killed: tst_crashsafety kills
// it at random moments and then checks that every write it journalled is in the file.
//
//   tarvelo-crash-writer DIRECTORY FIRST
//
// In DIRECTORY, whose db holds the request table, write number seq (counting up from FIRST) is
// an insertRequest of the request with Art "w<seq>", or, every fourth one, an updateRequest that
// renames an earlier request to "u<seq>". Once a write has succeeded, one line is appended to
// DIRECTORY/journal and synced ("I <seq>" or "U <Number> <seq>"), so the journal never names a
// write the file does not hold. "ready" on standard output tells that the writes begin.
#include "store/Requests.h"
#include "store/file/FileStore.h"
#include "store/file/ResultRows.h"
#include "store/file/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nobody else uses the file here, so any failure is a fault of the writes themselves: it is
// told on standard error and ends the writer, which the test sees as an exit before its kill.
bool succeeded(WriteFailure failure)
{
    if (failure == WriteFailure::None)
        return true;
    QTextStream(stderr) << u"write failed: "_s << int(failure) << Qt::endl;
    return false;
}

// The values of the request that write seq inserts; tst_crashsafety expects the same.
RequestValues insertedRequest(qint64 seq)
{
    const QString n = QString::number(seq);
    RequestValues values;
    values.partNumber = u"w"_s + n;
    values.name = u"n"_s + n;
    values.customer = u"Кто "_s + QString::number(seq % 7);
    values.supplier = u"Склад"_s;
    values.currency = u"RUB"_s;
    values.purchasePriceText = n + u".5"_s;
    values.salePriceText = n + u".25"_s;
    values.deliveryTerms = u"срок "_s + n;
    values.priceDate = QDate(2011, 1, 1).addDays(seq % 365);
    values.statusIndex = int(seq % 5);
    return values;
}

// One value read through the program's own connection, in a read that ends at once.
qint64 readInteger(FileStore& store, const QString& sql, const QString& number = {})
{
    store.transaction.makeActive();
    Statement statement(store.connection.handle(), sql);
    statement.bindText(u"N"_s, number);
    const ResultRows rows = ResultRows::readAll(statement);
    store.transaction.endIfOnlyRead();
    if (rows.count() == 0)
        throw std::runtime_error("no such request: " + number.toStdString());
    return rows.value(0, 0).asInteger();
}

void journal(int file, const QByteArray& line)
{
    if (write(file, line.constData(), size_t(line.size())) != line.size() || fsync(file) != 0) {
        std::perror("journal");
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool isNumber = false;
    const qint64 first = arguments.value(2).toLongLong(&isNumber);
    if (arguments.size() != 3 || !isNumber || !QDir::setCurrent(arguments[1])) {
        QTextStream(stderr) << u"usage: tarvelo-crash-writer DIRECTORY FIRST"_s << Qt::endl;
        return 2;
    }
    const int journalFile = open("journal", O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (journalFile < 0) {
        std::perror("journal");
        return 1;
    }

    FileStore store;
    try {
        // Nothing is ever deleted, so the requests are numbered 1 to count without a gap.
        qint64 count = readInteger(store, u"select count(*) from T1"_s);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);

        const pid_t parent = getppid();
        for (qint64 seq = first;; ++seq) {
            // A writer whose test has gone away stops rather than loop on.
            if (getppid() != parent)
                return 0;
            if (seq % 4 == 3 && count > 0) {
                const qint64 number = 1 + (seq * 7919) % count;
                RequestValues values = insertedRequest(
                    readInteger(store, u"select substr(Art, 2) from T1 where Number = :N"_s,
                                QString::number(number)));
                values.name = u"u"_s + QString::number(seq);
                if (!succeeded(updateRequest(store, values, ListedRequest{number, {}, {}})))
                    return 1;
                journal(journalFile,
                        "U " + QByteArray::number(number) + ' ' + QByteArray::number(seq) + '\n');
            } else {
                if (!succeeded(insertRequest(store, insertedRequest(seq))))
                    return 1;
                ++count;
                journal(journalFile, "I " + QByteArray::number(seq) + '\n');
            }
        }
    } catch (const std::exception& error) {
        QTextStream(stderr) << u"cannot read db: "_s << error.what() << Qt::endl;
        return 1;
    }
}
