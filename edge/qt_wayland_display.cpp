#include "edge/qt_wayland_display.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

namespace edge {

wl_display* QtWaylandDisplay() {
    // Qt 6.4 has no public accessor yet (QNativeInterface::QWaylandApplication
    // comes with 6.5); its platform integration names the connection.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return nullptr;
    return static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
}

} // namespace edge
