// tarvelo-bench: times the request list and the commands of the real main window against
// SQLite's own run of the same statements, for request files of several sizes, and reports
// start-up and memory.
//
//   tarvelo-bench [--sizes 10000,100000,1000000] [--runs 5] [--data DIR] [--csv FILE]
//                 [--server URI]
//
// With --server (a PostgreSQL server's maintenance database, whose user may create databases)
// the same requests are copied to the server once and the program is timed on it as well.
// Each figure is the median of the runs after one run that is not counted. The request files
// are made once in DIR (bench-data by default) and kept.
#include "bench/Measurements.h"
#include "bench/RequestGenerator.h"
#include "bench/server/ServerLogs.h"
#include "store/MemoryUse.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

QString databaseFor(const QString& dataDirectory, int size)
{
    const QString directory = dataDirectory + u'/' + QString::number(size);
    QDir().mkpath(directory);
    const QString path = directory + u"/db"_s;
    if (!QFile::exists(path)) {
        QTextStream(stdout) << "making " << size << " requests in " << path << Qt::endl;
        generateRequests(path, size);
    }
    return directory;
}

void printRow(QTextStream& out, const Figure& figure)
{
    out << QString::number(figure.rows).rightJustified(9) << "  "
        << figure.measure.leftJustified(34)
        << QString::number(figure.program, 'f', 2).rightJustified(11)
        << QString::number(figure.floor, 'f', 2).rightJustified(11)
        << QString::number(figure.ratio(), 'f', 2).rightJustified(8) << "  " << figure.target
        << Qt::endl;
}

QString quoted(QString text)
{
    return u'"' + text.replace(u'"', u"\"\""_s) + u'"';
}

void writeCsv(const QString& path, const QList<Figure>& figures)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream csv(&file);
    csv << "rows,measure,program,floor,ratio,unit,target\n";
    for (const Figure& figure : figures)
        csv << figure.rows << ',' << quoted(figure.measure) << ',' << figure.program << ','
            << figure.floor << ',' << figure.ratio() << ',' << figure.unit << ','
            << quoted(figure.target) << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    mapLargeBuffersApart();
    if (argc > 1 && QByteArrayView(argv[1]) == "--child")
        return runChild(argc, argv);

    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption(
        {u"sizes"_s, u"Request counts, comma-separated."_s, u"list"_s, u"10000,100000,1000000"_s});
    options.addOption({u"runs"_s, u"Counted runs of each measurement."_s, u"n"_s, u"5"_s});
    options.addOption(
        {u"data"_s, u"Where the request files are kept."_s, u"dir"_s, u"bench-data"_s});
    options.addOption(
        {u"csv"_s, u"Where the figures are written."_s, u"file"_s, u"bench-results.csv"_s});
    options.addOption({u"server"_s,
                       u"A PostgreSQL server to time the program on as well (a libpq URI)."_s,
                       u"uri"_s});
    options.process(application);

    const int runs = std::max(1, options.value(u"runs"_s).toInt());
    const QString dataDirectory = QDir(options.value(u"data"_s)).absolutePath();
    QTextStream out(stdout);
    QList<Figure> figures;
    out << "     rows  measure                               program ms   floor ms   ratio  "
           "target"
        << Qt::endl;
    for (const QString& sizeText : options.value(u"sizes"_s).split(u',')) {
        const int size = sizeText.toInt();
        const QString directory = databaseFor(dataDirectory, size);
        const QString empty = databaseFor(dataDirectory, 0);
        QList<Figure> sized = measureSize(directory, empty, size, runs);
        if (options.isSet(u"server"_s)) {
            const QString server = options.value(u"server"_s);
            sized += measureServerSize(directory, serverLogFor(server, directory, size),
                                       serverLogFor(server, empty, 0), size, runs);
        }
        for (const Figure& figure : sized) {
            printRow(out, figure);
            figures.append(figure);
        }
    }
    writeCsv(options.value(u"csv"_s), figures);
    out << "figures written to " << options.value(u"csv"_s) << Qt::endl;
    return 0;
}
