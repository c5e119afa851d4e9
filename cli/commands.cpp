#include "cli/commands.h"

namespace cli {

std::vector<Command> Commands() {
    return {
        AnalyzeCommand(),
    };
}

} // namespace cli
