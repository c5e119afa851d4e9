#pragma once

struct wl_display;

namespace edge {

// The Wayland connection of the program's Qt platform; null when the
// program does not run on Wayland. Call after the application object exists.
wl_display* QtWaylandDisplay();

} // namespace edge
