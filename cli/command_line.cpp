#include "cli/command_line.h"

#include "cli/command.h"
#include "translations/install_translation.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace cli {

int Fail(const QString& message) {
    std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
    return Failure;
}

namespace {

bool IsCommandOption(const char* argument, const std::vector<Command>& commands) {
    if (std::strncmp(argument, "--", 2) != 0)
        return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "-v") == 0;
    QString name = QString::fromLocal8Bit(argument + 2);
    name = name.section(QLatin1Char('='), 0, 0);
    if (name == QLatin1String("help") || name == QLatin1String("version"))
        return true;
    for (const Command& command : commands)
        if (command.name == name)
            return true;
    return false;
}

} // namespace

bool WantsCommandLine(int argc, char** argv) {
    const std::vector<Command> commands = Commands();
    for (int i = 1; i < argc; ++i)
        if (IsCommandOption(argv[i], commands))
            return true;
    return false;
}

int RunCommandLine(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestovan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTOVAN_VERSION));
    translations::InstallTranslation(QLocale::system());

    const std::vector<Command> commands = Commands();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "cli", "Kestovan: pomiar myszki. Bez opcji otwiera okno programu."));
    parser.addHelpOption();
    parser.addVersionOption();
    QStringList declared;
    for (const Command& command : commands) {
        parser.addOption(command.valueName.isEmpty()
                             ? QCommandLineOption(command.name, command.description)
                             : QCommandLineOption(command.name, command.description,
                                                  command.valueName));
        declared << command.name;
    }
    for (const Command& command : commands)
        for (const QCommandLineOption& option : command.options)
            if (!declared.contains(option.names().constFirst())) {
                parser.addOption(option);
                declared << option.names().constFirst();
            }

    if (!parser.parse(QCoreApplication::arguments())) {
        Fail(parser.errorText());
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const Command* chosen = nullptr;
    for (const Command& command : commands) {
        if (!parser.isSet(command.name))
            continue;
        if (chosen) {
            Fail(QCoreApplication::translate("cli", "--%1 i --%2 nie mogą być użyte razem")
                     .arg(chosen->name, command.name));
            return Usage;
        }
        chosen = &command;
    }
    if (!chosen) {
        Fail(QCoreApplication::translate("cli", "brak polecenia; --help wymienia polecenia"));
        return Usage;
    }
    return chosen->run(parser);
}

} // namespace cli
