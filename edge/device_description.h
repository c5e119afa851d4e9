#pragma once

#include "capture/device_info.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace capture {

// Fills in what the kernel says of the open event node `fd`: its name
// (EVIOCGNAME), ids (EVIOCGID) and capability masks (EVIOCGPROP, EVIOCGBIT).
// Where an ioctl is refused (a driver, or a test double, that does not
// answer it), the value udev found stays, and the masks are read from the
// input device's sysfs folder (the parent of info.sysPath: capabilities/ev,
// key, rel, msc and properties), which hold the same bits.
void DescribeOpenDevice(int fd, DeviceInfo& info);

// Parses a sysfs capability mask: hex longs, most significant first, e.g.
// "70000 0 0 0 0" (BTN_LEFT..BTN_MIDDLE in the fifth long). Bits beyond
// `mask` are ignored; false when the text is not such a list.
bool ReadSysfsMask(std::string_view text, std::span<std::uint8_t> mask);

} // namespace capture
