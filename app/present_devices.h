#pragma once

#include "ui/device_choice.h"

#include <vector>

namespace capture {
class DeviceFeed;
}

// The mice of the feed that are plugged in now, as the device lists of the
// pages show them; none without a feed.
std::vector<ui::DeviceEntry> PresentDevices(const capture::DeviceFeed* feed);
