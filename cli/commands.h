#pragma once

#include "cli/command.h"

namespace cli {

// One function a command, each in its own file.
Command ListDevicesCommand();
Command RecordCommand();
Command AnalyzeCommand();
Command CpiCommand();
Command SensorCommand();
Command CompareCommand();

} // namespace cli
