// tarvelo-generate COUNT PATH: writes a request file of COUNT made-up requests to PATH.
#include "bench/RequestGenerator.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool isCount = false;
    // A missing argument reads as an empty text, which toInt refuses, so isCount stays false and
    // the usage is printed.
    const int count = arguments.value(1).toInt(&isCount);
    // Zero is a valid COUNT. Wrong usage exits with 2, a failure while generating with 1.
    if (arguments.size() != 3 || !isCount || count < 0) {
        QTextStream(stderr) << "usage: tarvelo-generate COUNT PATH\n";
        return 2;
    }
    try {
        generateRequests(arguments[2], count);
    } catch (const std::exception& error) {
        QTextStream(stderr) << "tarvelo-generate: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
