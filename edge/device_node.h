#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace capture {

// An event node opened for reading: read-only, non-blocking, closed on exec,
// never grabbed, so the desktop goes on using the mouse.
struct OpenedNode {
    int fd = -1;   // -1 when the node could not be opened
    int error = 0; // errno of the failed open: EACCES, ENOENT, ENODEV, ...
    // Whether the node now stamps its events with CLOCK_MONOTONIC, the
    // program's own clock. When the driver refuses, its stamps are on the
    // realtime clock and only their differences can be trusted.
    bool monotonic = false;
};

OpenedNode OpenEventNode(const std::string& path);

// Whether this user may open the node, by opening and closing it at once.
// Returns 0 or the errno of the failed open.
int TryOpen(const std::string& path);

// The buttons held now (EVIOCGKEY), as a Report::buttons mask; nothing when
// the descriptor is not an event node that answers.
std::optional<std::uint8_t> HeldButtons(int fd);

} // namespace capture
