// The command line's options: help, version, and Qt's own left for the toolkit.
#include "app/CommandLine.h"

#include "store/RequestStore.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// One option for the parser to know by name only; nothing here acts on it or checks its value.
struct ToolkitOption {
    const char* name;
    // When true, the parser takes the following argument as the option's value. Marked false,
    // "-style fusion" would leave "fusion" over as a positional argument, and the program would
    // refuse to start.
    bool takesValue;
};

// Qt's own options (QGuiApplication, QApplication and the X11 platform), taken out of the
// arguments only when the QApplication is made, after this reading: they are accepted here,
// unlisted, and left in place for it ("tarvelo -style fusion", "-platform xcb").
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"reverse", false},
    {"session", true},         {"display", true},
    {"geometry", true},        {"name", true},
    {"title", true},           {"style", true},
    {"stylesheet", true},      {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// Has to run before the parser processes the arguments, since process() ends the program at an
// option it has not been told of.
void acceptToolkitOptions(QCommandLineParser& parser)
{
    for (const ToolkitOption& toolkitOption : ToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkitOption.name));
        // QCommandLineParser treats an option without a value name as a plain switch, so setting
        // the name is what makes it take a value. The word itself is not shown, as the option is
        // hidden from the help.
        if (toolkitOption.takesValue)
            option.setValueName(u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString description()
{
    return QCoreApplication::translate(
        "CommandLine",
        "Журнал запросов клиентов на запчасти.\n"
        "Работает с файлом db в папке, из которой запущен, и хранит там же настройки "
        "(sessions_fm).\n"
        "Новую папку с пустым файлом db делает команда tarvelo-new-db ПАПКА.");
}

void refuseArguments(const QStringList& arguments)
{
    // arg() is applied to the translated sentence alone, before the program's name is joined to
    // it, so a percent sign in that name cannot be taken for a marker.
    const QString text =
        QCoreApplication::applicationName() + u": "_s +
        QCoreApplication::translate(
            "CommandLine", "лишние аргументы: %1. Программа принимает только параметры (см. "
                           "--help) и работает с файлом db в текущей папке.")
            .arg(arguments.join(u' ')) +
        u'\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

void refuseEmptyDatabase()
{
    const QString text = QCoreApplication::applicationName() + u": "_s +
                         QCoreApplication::translate(
                             "CommandLine", "--database: не указан ни файл, ни адрес сервера.") +
                         u'\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

// Only a warning: unlike the two refusals above, the caller goes on to start the program.
void advisePasswordFile()
{
    const QString text =
        QCoreApplication::applicationName() + u": "_s +
        QCoreApplication::translate("CommandLine",
                                    "пароль в параметре --database виден в списке процессов этого "
                                    "компьютера; храните его в файле ~/.pgpass.") +
        u'\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

} // namespace

std::optional<StartOptions> acceptCommandLine(const QCoreApplication& application)
{
    QCommandLineParser parser;
    const QCommandLineOption database(
        u"database"_s,
        QCoreApplication::translate(
            "CommandLine", "Журнал запросов: путь к файлу или адрес сервера PostgreSQL "
                           "(postgresql://пользователь@сервер:порт/база). Без параметра — файл "
                           "db в текущей папке."),
        QCoreApplication::translate("CommandLine", "ФАЙЛ|АДРЕС"));
    parser.addOption(database);
    parser.setApplicationDescription(description());
    // Qt's options are single words behind one dash, so every option is read that way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    acceptToolkitOptions(parser);
    // Does not return for help, version or an unknown option, so the checks below see only
    // arguments that parsed.
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        refuseArguments(parser.positionalArguments());
        return std::nullopt;
    }
    // isSet() comes first because an absent option also has an empty value, and that case means
    // the default file. "--database=" and a value of spaces both end here.
    if (parser.isSet(database) && parser.value(database).trimmed().isEmpty()) {
        refuseEmptyDatabase();
        return std::nullopt;
    }
    if (holdsPassword(parser.value(database)))
        advisePasswordFile();
    // The value is passed on untrimmed, as trimming served only the test for blankness. If the
    // option is repeated, value() gives the last one.
    return StartOptions{parser.isSet(database) ? parser.value(database) : u"./db"_s};
}
