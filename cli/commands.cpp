#include "cli/command.h"

namespace cli {

std::vector<Command> Commands() {
    return {};
}

} // namespace cli
