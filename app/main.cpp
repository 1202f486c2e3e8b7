// Starts the program: the application title, the toolkit and its translations, the data
// module, then the main window, whose creation opens the request file and lists the requests.
#include "MainWindow.h"
#include "MemoryUse.h"
#include "RequestStore.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    mapLargeBuffersApart();
    QApplication::setApplicationName(QStringLiteral("Тарвело"));
    QApplication application(argc, argv);
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);
    // The program's own texts are Russian in the code; a translation of them for the user's
    // language, tarvelo_<language>.qm, is taken from "translations" beside the program.
    QTranslator programTranslations;
    if (programTranslations.load(QLocale(), QStringLiteral("tarvelo"), QStringLiteral("_"),
                                 QApplication::applicationDirPath() +
                                     QStringLiteral("/translations")))
        QApplication::installTranslator(&programTranslations);

    RequestStore store;
    MainWindow window(store);
    window.show();
    return QApplication::exec();
}
