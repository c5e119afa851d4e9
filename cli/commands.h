#pragma once

#include "cli/command.h"

namespace cli {

// One function a command, each in its own file.
Command AnalyzeCommand();

} // namespace cli
