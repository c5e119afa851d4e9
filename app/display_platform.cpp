/*
 * Picks Qt's platform list from the session's display variables, and tells whether Qt ended on a
 * platform other than the first one asked for.
 */
#include "app/display_platform.h"

namespace app {

std::string ChoosePlatforms(const DisplayEnvironment& environment) {
    if (!environment.qtPlatform.empty())
        return std::string(environment.qtPlatform);
    const bool wayland = !environment.waylandDisplay.empty();
    const bool x11 = !environment.x11Display.empty();
    if (wayland && x11)
        return "wayland;xcb";
    if (wayland)
        return "wayland";
    if (x11)
        return "xcb";
    return {};
}

bool FellBack(std::string_view platforms, std::string_view landed) {
    // A platform may carry its options after a colon, e.g. "xcb:nograb".
    const std::string_view first = platforms.substr(0, platforms.find(';'));
    const std::string_view name = first.substr(0, first.find(':'));
    return !name.empty() && !landed.empty() && name != landed;
}

} // namespace app
