#include "cli/command_line.h"

#include "cli/command.h"
#include "cli/file_name.h"
#include "translations/install_translation.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace cli {

int Fail(const QString& message) {
    std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
    return Failure;
}

QString SameFileRefusal(const QString& output) {
    return QCoreApplication::translate("cli", "%1 to plik wejściowy; wynik nie może go zastąpić")
        .arg(output);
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

// An option the command line knows: its name, and its value's name (empty
// for an option that takes none).
struct Declared {
    QString name;
    QString valueName;
};

// The option an argument names ("--name", "-name", "--name=value") without
// its dashes and value; empty for an argument that is not an option.
QString OptionName(const QString& argument) {
    if (argument.size() < 2 || !argument.startsWith(u'-'))
        return {};
    return argument.mid(argument.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
}

// What Qt's parser found wrong, in the program's words and naming the
// argument as it was written: Qt's own lines are not translated, and name
// "-bogus" as "-b".
QString ParseFailure(const QStringList& arguments, const QCommandLineParser& parser,
                     const std::vector<Declared>& declared) {
    const QStringList unknown = parser.unknownOptionNames();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--")
            break;
        const QString name = OptionName(argument);
        if (name.isEmpty())
            continue;
        const QString written = argument.section(u'=', 0, 0);
        if (unknown.contains(name))
            return QCoreApplication::translate("cli", "nieznana opcja %1; --help wymienia opcje")
                .arg(written);
        const auto option = std::find_if(declared.begin(), declared.end(),
                                         [&name](const Declared& d) { return d.name == name; });
        if (option == declared.end())
            continue;
        const bool joined = argument.contains(u'=');
        if (option->valueName.isEmpty() && joined)
            return QCoreApplication::translate("cli", "%1 nie przyjmuje wartości").arg(written);
        if (!option->valueName.isEmpty() && !joined) {
            if (i + 1 == arguments.size())
                return QCoreApplication::translate("cli", "po %1 brak wartości %2")
                    .arg(written, option->valueName);
            ++i;
        }
    }
    return parser.errorText();
}

// A usage error in the command line once parsed: an empty value (a file
// or a node without a name) or an option of another command than the one
// chosen. Empty when there is none.
QString MisusedOption(const QCommandLineParser& parser, const Command& chosen,
                      const std::vector<Declared>& declared) {
    for (const Declared& option : declared)
        if (!option.valueName.isEmpty() && parser.isSet(option.name) &&
            parser.values(option.name).contains(QString()))
            return QCoreApplication::translate("cli", "--%1: pusta wartość zamiast %2")
                .arg(option.name, option.valueName);
    for (const QString& word : parser.positionalArguments())
        if (word.isEmpty())
            return QCoreApplication::translate("cli", "--%1: pusta wartość zamiast %2")
                .arg(chosen.name, chosen.positional);
    QStringList own = chosen.borrows;
    own << chosen.name;
    for (const QCommandLineOption& option : chosen.options)
        own << option.names();
    for (const Declared& option : declared)
        if (parser.isSet(option.name) && !own.contains(option.name))
            return QCoreApplication::translate("cli", "--%1 nie dotyczy polecenia --%2")
                .arg(option.name, chosen.name);
    return {};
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
        "cli", "Kestovan: pomiar myszki. Bez opcji otwiera okno programu.\n\n"
               "Kod wyjścia każdego polecenia: 0, gdy zrobione; 1, gdy się nie udało (jeden "
               "wiersz na standardowym wyjściu błędów mówi dlaczego); 2, gdy wywołanie jest "
               "błędne (nieznana opcja, brak lub zła wartość, opcja innego polecenia, wynik "
               "w miejscu pliku wejściowego)."));
    parser.addHelpOption();
    parser.addVersionOption();
    // "-bogus" is one unknown option, not six short ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    std::vector<Declared> declared;
    const auto isDeclared = [&declared](const QString& name) {
        return std::any_of(declared.begin(), declared.end(),
                           [&name](const Declared& d) { return d.name == name; });
    };
    for (const Command& command : commands) {
        parser.addOption(
            command.valueName.isEmpty()
                ? QCommandLineOption(command.name, command.description)
                : QCommandLineOption(command.name, command.description, command.valueName));
        declared.push_back({command.name, command.valueName});
    }
    for (const Command& command : commands)
        for (const QCommandLineOption& option : command.options)
            if (!isDeclared(option.names().constFirst())) {
                parser.addOption(option);
                declared.push_back({option.names().constFirst(), option.valueName()});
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
        Fail(ParseFailure(arguments, parser, declared));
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
    if (const QString misused = MisusedOption(parser, *chosen, declared); !misused.isEmpty()) {
        Fail(misused);
        return Usage;
    }
    return chosen->run(parser);
}

} // namespace cli
