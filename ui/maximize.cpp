/*
 * Shows a widget maximised. When an X display has no EWMH window manager, the widget's geometry is
 * first set to the screen's available area.
 */
#include "ui/maximize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui {
namespace {

// A window manager that follows the EWMH announces itself on the root
// window with _NET_SUPPORTING_WM_CHECK.
bool WindowManagerRuns() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without an X11 connection, as on another platform, nothing is checked and a window manager
    // is assumed.
    if (!x11 || !x11->display())
        return true;
    Display* display = x11->display();
    // With only_if_exists True, an atom that nobody has interned yet means no manager ever
    // announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &remaining, &data);
    if (data)
        XFree(data);
    // The announcement counts only if the root window's property holds exactly one window ID.
    return status == Success && type == XA_WINDOW && items == 1;
}

} // namespace

void ShowMaximized(QWidget* window) {
    if (!WindowManagerRuns())
        window->setGeometry(window->screen()->availableGeometry());
    window->showMaximized();
}

} // namespace ui
