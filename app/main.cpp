// Starts the program: the application title, the toolkit and its translations, the data
// module, then the main window, whose creation opens the request file and lists the requests.
#include "MainWindow.h"
#include "RequestStore.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("Тарвело"));
    QApplication application(argc, argv);
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    RequestStore store;
    MainWindow window(store);
    window.show();
    return QApplication::exec();
}
