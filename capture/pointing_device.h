#pragma once

#include "capture/device_directory.h"
#include "capture/device_info.h"

#include <optional>

namespace capture {

// An event node that udev calls a mouse (ID_INPUT_MOUSE, which covers
// trackballs). Only event nodes count (not the legacy mouseN ones).
struct MouseNode {
    DeviceInfo info;
    // udev also calls it a keyboard or a device with keys (ID_INPUT_KEYBOARD,
    // ID_INPUT_KEY): many gaming mice have such an interface for macro keys.
    // Reading it would read what is typed, so it is listed, never opened.
    bool keyboardToo = false;
};

// The mouse an event node belongs to, keyboard or not; nothing for any other
// node.
std::optional<MouseNode> FindMouseNode(const InputNode& node);

// The pointing device an event node belongs to, or nothing when the node is
// not one this program may read: a mouse that is not also a keyboard.
std::optional<DeviceInfo> PointingDevice(const InputNode& node);

} // namespace capture
