/*
 * Builds and configures the application, shows the main form maximized, and runs the event loop.
 */
#include "app/run.h"

#include "app/startup.h"
#include "ui/application.h"
#include "ui/maximize.h"

namespace app {

int Run(int& argc, char** argv, FormEnvironment environment) {
    ui::Application application(argc, argv);
    ConfigureApplication(application);
    try {
        // The form is built inside try, so its constructor's exceptions are shown. Declared after
        // application, it is destroyed first.
        TfrmTrevalo form(std::move(environment));
        ui::ShowMaximized(&form);
        return application.exec();
    } catch (...) {
        ui::ShowException(std::current_exception());
        return 0;
    }
}

} // namespace app
