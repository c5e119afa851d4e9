#include "app/run.h"
#include "app/startup.h"
#include "cli/command_line.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (cli::WantsCommandLine(argc, argv))
        return cli::RunCommandLine(argc, argv);
    if (!app::PrepareDisplay()) {
        std::fputs("kestovan: no display to open a window on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    return app::Run(argc, argv);
}
