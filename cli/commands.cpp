#include "cli/commands.h"

namespace cli {

std::vector<Command> Commands() {
    return {
        ListDevicesCommand(),
        RecordCommand(),
        AnalyzeCommand(),
        CpiCommand(),
        SensorCommand(),
        CompareCommand(),
    };
}

} // namespace cli
