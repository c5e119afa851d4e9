#include "app/frm_trevalo.h"
#include "app/startup.h"
#include "ui/application.h"
#include "ui/maximize.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (!app::PrepareDisplay()) {
        std::fputs("kestovan: no display to open a window on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    ui::Application application(argc, argv);
    app::ConfigureApplication(application);
    try {
        TfrmTrevalo form;
        ui::ShowMaximized(&form);
        return application.exec();
    } catch (...) {
        ui::ShowException(std::current_exception());
        return 0;
    }
}
