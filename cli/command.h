#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cli {

// What a command run from a terminal ends with: 0 for success, Failure for
// anything that went wrong (one line on standard error says what), Usage for
// a command line that cannot be understood.
inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int Usage = 2;

// One thing the program does without a window. The option that selects it
// (`--list-devices`, `--record NODE`, ...) is `name`; `options` are the ones
// only it reads. Options of the same name shared by several commands
// (`--json`) are declared once.
struct Command {
    QString name;
    QString valueName; // empty for an option without a value
    QString description;
    QList<QCommandLineOption> options;
    std::function<int(const QCommandLineParser&)> run;
    // Other commands' options that this one reads as its own when both are
    // given (`--sensor FILE --cpi 1600`).
    QStringList borrows = {};
    // The name of the one positional argument it takes (`--compare A B`),
    // empty for none.
    QString positional = {};
};

// Every command, one row each; defined in commands.cpp.
std::vector<Command> Commands();

// Prints "kestovan: <message>" on standard error and returns Failure, so
// every failure is one line and a non-zero exit.
int Fail(const QString& message);

// The line that refuses an output which is the input itself (a usage error:
// writing it would destroy what is read).
QString SameFileRefusal(const QString& output);

} // namespace cli
