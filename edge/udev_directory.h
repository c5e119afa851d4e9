#pragma once

#include "capture/device_directory.h"

#include <memory>

namespace capture {

// libudev's view of the system, following hot-plugging; nullptr when udev
// cannot be used at all (no /sys, no library context).
std::unique_ptr<DeviceDirectory> OpenUdevDirectory();

} // namespace capture
