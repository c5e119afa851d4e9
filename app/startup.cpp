#include "app/startup.h"

#include "app/display_platform.h"
#include "translations/install_translation.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QIcon>

#include <sys/prctl.h>

#include <cstdio>

namespace app {
namespace {

// Qt, given a list of platforms, takes the first that connects and says
// nothing of the ones before it that did not: the user learns from this
// line that the window is not on the platform the session asked for.
void SayWherePlatformFellBack() {
    const QString landed = QGuiApplication::platformName();
    if (!FellBack(qgetenv("QT_QPA_PLATFORM").toStdString(), landed.toStdString()))
        return;
    const QString line =
        QCoreApplication::translate("main", "nie można połączyć się z Waylandem "
                                            "(WAYLAND_DISPLAY=%1): okno otwiera się przez X11 "
                                            "(DISPLAY=%2)")
            .arg(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    std::fprintf(stderr, "kestovan: %s\n", qPrintable(line));
}

} // namespace

bool PrepareDisplay() {
    const QByteArray qtPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11Display = qgetenv("DISPLAY");
    const std::string platforms = ChoosePlatforms(
        {qtPlatform.toStdString(), waylandDisplay.toStdString(), x11Display.toStdString()});
    if (platforms.empty())
        return false;
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platforms));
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
    SayWherePlatformFellBack();
}

} // namespace app
