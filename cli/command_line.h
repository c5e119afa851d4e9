#pragma once

#include "cli/command.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>

namespace cli {

// Commands that draw with the window's widgets (`--plot`): the window's
// layer adds them, since the command line links Qt Core only, and makes the
// application object they need. Such a command runs on the offscreen
// platform, so it needs no display either.
struct DrawingCommands {
    std::function<std::vector<Command>()> commands;
    std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)> application;
};

// True when the arguments ask for a command (or --help, --version) rather
// than the window: then the program needs no display.
bool WantsCommandLine(int argc, char** argv, const DrawingCommands& drawing = {});

// Parses the arguments, runs the command they name and returns the exit code.
int RunCommandLine(int argc, char** argv, const DrawingCommands& drawing = {});

} // namespace cli
