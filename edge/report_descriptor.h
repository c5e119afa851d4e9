#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace capture {

// The HID report descriptor of the device behind an input node, as the
// kernel keeps it in sysfs: the first parent folder of `sysPath` (udev's
// "/sys/devices/..." path of the input or event device) that holds a
// `report_descriptor` file is the HID device. Read below `root` ("/" on a
// running system; a test passes a tree of its own). Nothing when the device
// is not HID (PS/2, a virtual device) or the file cannot be read.
std::optional<std::vector<std::uint8_t>> ReadReportDescriptor(const std::filesystem::path& root,
                                                              std::string_view sysPath);

} // namespace capture
