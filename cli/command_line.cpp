#include "cli/command_line.h"

#include "cli/command.h"
#include "cli/file_name.h"
#include "translations/install_translation.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string_view>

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

// The options Qt itself reads from the command line of a window (qt6options),
// which go to the window untouched.
struct QtOption {
    std::string_view name;
    bool value;       // takes the next argument as its value...
    bool joinedValue; // ...or one after '=' (-style=fusion)
};
constexpr QtOption QtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"session", true, false},
    {"display", true, false},
    {"geometry", true, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", false, true},
    {"dialogs", false, true},
    {"fontengine", false, true},
    {"reverse", false, false},
    {"widgetcount", false, false},
};

// How many arguments from argv[i] on a Qt option takes (itself and perhaps
// its value), or 0 when argv[i] is not one. Qt reads "-name" and "--name".
int QtOptionLength(int argc, char** argv, int i) {
    std::string_view argument = argv[i];
    if (!argument.starts_with('-'))
        return 0;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const QtOption& option : QtOptions) {
        if (argument == option.name)
            return option.value && i + 1 < argc ? 2 : 1;
        if (option.joinedValue && argument.starts_with(option.name) &&
            argument.substr(option.name.size()).starts_with('='))
            return 1;
    }
    return 0;
}

// An option's name as written: "-x", "--name".
QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

std::vector<Command> AllCommands(const DrawingCommands& drawing) {
    std::vector<Command> commands = Commands();
    if (drawing.commands)
        for (Command& command : drawing.commands())
            commands.push_back(std::move(command));
    return commands;
}

// Whether an argument names one of the drawing commands, which need
// another application object than the rest.
bool WantsDrawing(int argc, char** argv, const DrawingCommands& drawing) {
    if (!drawing.commands || !drawing.application)
        return false;
    const std::vector<Command> commands = drawing.commands();
    for (int i = 1; i < argc; ++i)
        // --help and --version are taken by every list of commands.
        if (IsCommandOption(argv[i], commands) && !IsCommandOption(argv[i], {}))
            return true;
    return false;
}

} // namespace

bool WantsCommandLine(int argc, char** argv, const DrawingCommands& drawing) {
    // Anything but Qt's own options is for the command line, which runs the
    // command it names or says what it does not know; the window would
    // pass over a mistyped option without a word.
    const std::vector<Command> commands = AllCommands(drawing);
    for (int i = 1; i < argc; ++i) {
        if (IsCommandOption(argv[i], commands))
            return true;
        const int length = QtOptionLength(argc, argv, i);
        if (length == 0)
            return true;
        i += length - 1;
    }
    return false;
}

int RunCommandLine(int argc, char** argv, const DrawingCommands& drawing) {
    std::unique_ptr<QCoreApplication> application;
    if (WantsDrawing(argc, argv, drawing)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = drawing.application(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kestovan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTOVAN_VERSION));
    translations::InstallTranslation(QLocale::system());

    const std::vector<Command> commands = AllCommands(drawing);
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "cli", "Kestovan: pomiar myszki. Bez opcji otwiera okno programu."));
    parser.addHelpOption();
    parser.addVersionOption();
    QStringList declared;
    for (const Command& command : commands) {
        parser.addOption(
            command.valueName.isEmpty()
                ? QCommandLineOption(command.name, command.description)
                : QCommandLineOption(command.name, command.description, command.valueName));
        declared << command.name;
    }
    for (const Command& command : commands)
        for (const QCommandLineOption& option : command.options)
            if (!declared.contains(option.names().constFirst())) {
                parser.addOption(option);
                declared << option.names().constFirst();
            }

    // Qt's window options mean nothing here and are left out; names of
    // files are kept byte for byte (ArgumentText).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (const int length = i > 0 ? QtOptionLength(argc, argv, i) : 0) {
            i += length - 1;
            continue;
        }
        arguments << ArgumentText(argv[i]);
    }
    if (!parser.parse(arguments)) {
        // Qt's own line is not translated.
        const QStringList unknown = parser.unknownOptionNames();
        Fail(unknown.isEmpty()
                 ? parser.errorText()
                 : QCoreApplication::translate("cli", "nieznana opcja %1; --help wymienia opcje")
                       .arg(Dashed(unknown.constFirst())));
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const auto borrowed = [&](const Command& command) {
        for (const Command& other : commands)
            if (&other != &command && parser.isSet(other.name) &&
                other.borrows.contains(command.name))
                return true;
        return false;
    };
    const Command* chosen = nullptr;
    for (const Command& command : commands) {
        if (!parser.isSet(command.name) || borrowed(command))
            continue;
        if (chosen) {
            Fail(QCoreApplication::translate("cli", "--%1 i --%2 nie mogą być użyte razem")
                     .arg(chosen->name, command.name));
            return Usage;
        }
        chosen = &command;
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype allowed = chosen && !chosen->positional.isEmpty() ? 1 : 0;
    if (positional.size() > allowed) {
        Fail(QCoreApplication::translate("cli", "nieznany argument: %1; --help wymienia opcje")
                 .arg(positional.at(allowed)));
        return Usage;
    }
    if (!chosen) {
        Fail(QCoreApplication::translate("cli", "brak polecenia; --help wymienia polecenia"));
        return Usage;
    }
    return chosen->run(parser);
}

} // namespace cli
