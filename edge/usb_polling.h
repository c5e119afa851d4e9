#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace capture {

// What the USB host asks of a mouse: the period at which it polls the
// interrupt IN endpoint of the mouse's interface, and usbhid's `mousepoll`
// module parameter, which replaces that period for mice when it is set.
struct UsbPolling {
    std::optional<int> endpointIntervalUs; // empty when the device is not on USB
    int mousepollMs = 0;                   // 0: no override
};

// Reads both from sysfs below `root` ("/" on a running system; a test passes
// a tree of its own). `sysPath` is the input device's sysfs path as udev
// gives it ("/sys/devices/..."); its parent folders are its udev parents, and
// the first that is a USB interface holds the endpoints.
UsbPolling ReadUsbPolling(const std::filesystem::path& root, std::string_view sysPath);

} // namespace capture
