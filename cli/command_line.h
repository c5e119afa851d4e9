#pragma once

namespace cli {

// True when the arguments ask for a command (or --help, --version) rather
// than the window: then the program needs no display.
bool WantsCommandLine(int argc, char** argv);

// Parses the arguments, runs the command they name and returns the exit code.
int RunCommandLine(int argc, char** argv);

} // namespace cli
