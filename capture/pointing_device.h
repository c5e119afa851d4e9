#pragma once

#include "capture/device_directory.h"
#include "capture/device_info.h"

#include <optional>

namespace capture {

// The pointing device an event node belongs to, or nothing when the node is
// not one this program may read: udev must call it a mouse (ID_INPUT_MOUSE,
// which covers trackballs) and must not call it a keyboard or a device with
// keys (ID_INPUT_KEYBOARD, ID_INPUT_KEY), since reading such a node would
// read what is typed. Only event nodes count (not the legacy mouseN ones).
std::optional<DeviceInfo> PointingDevice(const InputNode& node);

} // namespace capture
