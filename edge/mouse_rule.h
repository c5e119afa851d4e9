#pragma once

#include <string>

namespace edge {

// The file name of the udev rule that gives the user at the seat access to
// mice, as the package and `make install-rule` install it.
inline constexpr const char* MouseRuleName = "70-kestovan-mouse.rules";

// Where udev reads the mouse rule from below `root` ("/" on a running
// system): the first of the folders udev reads rules from that holds it, as
// an absolute path on that system; empty when none does.
std::string FindMouseRule(const std::string& root);

} // namespace edge
