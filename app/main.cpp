#include "app/plot_command.h"
#include "app/run.h"
#include "app/startup.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "translations/install_translation.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char** argv) {
    // A file that passes the size limit (ulimit -f) fails its write with
    // EFBIG, said in one line with the old file kept, instead of the
    // signal killing the program halfway through.
    std::signal(SIGXFSZ, SIG_IGN);
    const cli::DrawingCommands drawing{[] { return std::vector<cli::Command>{app::PlotCommand()}; },
                                       app::DrawingApplication};
    if (cli::WantsCommandLine(argc, argv, drawing))
        return cli::RunCommandLine(argc, argv, drawing);
    if (!app::PrepareDisplay()) {
        // The one line is said in the user's language, which takes an
        // application object, though not one that needs a display.
        QCoreApplication application(argc, argv);
        translations::InstallTranslation(QLocale::system());
        return cli::Fail(QCoreApplication::translate(
            "main",
            "brak ekranu, na którym można otworzyć okno (zmienne DISPLAY i WAYLAND_DISPLAY nie są "
            "ustawione)"));
    }
    return app::Run(argc, argv);
}
