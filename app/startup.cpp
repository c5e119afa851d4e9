#include "app/startup.h"

#include "translations/install_translation.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QIcon>

#include <sys/prctl.h>

namespace app {

bool PrepareDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The emblem asks for a frame every millisecond. GLib's event loop
    // rounds its waits up to whole milliseconds and the kernel's default
    // timer slack adds up to 50 us more, so ticks would come late and be
    // skipped; Qt's own loop waits with nanosecond timeouts.
    qputenv("QT_NO_GLIB", "1");
    prctl(PR_SET_TIMERSLACK, 1UL);
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    return true;
}

void ConfigureApplication(QApplication& application) {
    // Qt's X11 platform merges queued pointer moves into the newest one and
    // sets this attribute while the application object is constructed, so
    // it is switched off here, after that construction. Every move the
    // window system delivers must reach the meters.
    application.setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication::setApplicationName(QStringLiteral("Kestovan"));
    QApplication::setApplicationVersion(QStringLiteral("0.0.7.5"));
    QApplication::setOrganizationName(QStringLiteral("Brezzik Software & Hardware"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kestovan"));
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/res/kestovan-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    ui::LoadTahoma();
    translations::InstallTranslation(QLocale::system());
}

} // namespace app
