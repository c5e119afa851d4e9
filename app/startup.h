#pragma once

class QApplication;

namespace app {

// Settings that must be in place before the application object exists:
// the platform the session calls for (Wayland, falling back to X11, or X11;
// the user's QT_QPA_PLATFORM as it is), no scaling, since the resolution
// meter counts device pixels, and an event loop with precise timers. False
// when there is no display to connect to.
bool PrepareDisplay();

// Settings that need the application object: its name, version and maker,
// the icon, the Tahoma face, motion events delivered one by one, and the
// translation of the texts for the user's language; and one line on the
// standard error when Qt could not open the platform asked for first.
void ConfigureApplication(QApplication& application);

} // namespace app
