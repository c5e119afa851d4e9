#pragma once

#include <string>
#include <string_view>

namespace app {

// The session's variables that say where a window can open.
struct DisplayEnvironment {
    std::string_view qtPlatform;     // QT_QPA_PLATFORM
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
    std::string_view x11Display;     // DISPLAY
};

// Qt's platforms to try, in order, in QT_QPA_PLATFORM's own form: names
// separated by semicolons. Empty when there is no display at all.
//
// The user's own QT_QPA_PLATFORM is kept as it is. Otherwise a Wayland
// session gets the Wayland platform, so that the window measures the
// compositor's events and not XWayland's replay of them, with X11 after it
// when the session has an X server too; a session with only an X server gets
// X11.
std::string ChoosePlatforms(const DisplayEnvironment& environment);

// Whether Qt, given `platforms` to try, ended up on `landed` rather than the
// first of them: the user is then told the window does not run where asked.
bool FellBack(std::string_view platforms, std::string_view landed);

} // namespace app
