// Starts the program: the application title, the toolkit and its translations, the data
// module, then the main window, whose creation opens the request file and lists the requests.
#include "TFmMain.h"
#include "Tdm1.h"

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

    Tdm1 dm1;
    TFmMain FmMain(dm1);
    FmMain.show();
    return QApplication::exec();
}
