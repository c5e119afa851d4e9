#pragma once

#include "ui/device_choice.h"

#include <QString>

#include <vector>

namespace capture {
class DeviceFeed;
struct DeviceInfo;
} // namespace capture

// The mice of the feed that are plugged in now, as the device lists of the
// pages show them; none without a feed.
std::vector<ui::DeviceEntry> PresentDevices(const capture::DeviceFeed* feed);

// Why no mouse, or some mouse, cannot be read and what to do about it, for
// the access line of a page; empty when every mouse present can be read.
QString AccessAdviceOf(const capture::DeviceFeed* feed);

// Whether the feed reads the mouse `deviceId` now: present and opened.
bool IsReadable(const capture::DeviceFeed* feed, int deviceId);

// What the feed knows of the device `deviceId`; nullptr without a feed, for
// 0 or an id it does not know.
const capture::DeviceInfo* DeviceInfoOf(const capture::DeviceFeed* feed, int deviceId);
