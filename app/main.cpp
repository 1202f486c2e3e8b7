// Starts the program: the application's name and version, the command line, the toolkit and its
// translations, the data module, then the main window, whose creation opens the request file or
// connects to the server and lists the requests, and last the day's backup of a request file.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/backup/DailyBackup.h"
#include "store/MemoryUse.h"
#include "store/RequestStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

namespace {

// Qt's own texts (standard buttons, the command line's help) in the user's language; and the
// program's texts, Russian in the code, translated for the user's language by
// tarvelo_<language>.qm from "translations" beside the program.
void installTranslations(QTranslator& qtTranslations, QTranslator& programTranslations)
{
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslations);
    if (programTranslations.load(QLocale(), QStringLiteral("tarvelo"), QStringLiteral("_"),
                                 QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/translations")))
        QCoreApplication::installTranslator(&programTranslations);
}

// The window's icon: packaging/tarvelo.svg drawn once in each size a desktop asks for, kept as
// PNG files, which Qt reads without an image plugin.
QIcon applicationIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& file : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(file));
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    mapLargeBuffersApart();
    QCoreApplication::setApplicationName(QStringLiteral("Тарвело"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    QTranslator qtTranslations;
    QTranslator programTranslations;
    std::optional<StartOptions> options;
    {
        // The command line is read with no display and no window: --help, --version and a
        // wrong option need neither.
        QCoreApplication commandLine(argc, argv);
        installTranslations(qtTranslations, programTranslations);
        options = acceptCommandLine(commandLine);
        if (!options)
            return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    installTranslations(qtTranslations, programTranslations);
    // The name of the menu entry, tarvelo.desktop, by which the desktop matches the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvelo"));
    QApplication::setWindowIcon(applicationIcon());

    const std::unique_ptr<RequestStore> store = makeRequestStore(options->database);
    MainWindow window(*store);
    window.show();
    // Destroyed before the window: a copy still under way at exit is stopped. A server's backups
    // are its administrator's.
    DailyBackup backup(store->backedUpFile());
    if (!store->backedUpFile().isEmpty())
        backup.start(QDate::currentDate());
    return QApplication::exec();
}
