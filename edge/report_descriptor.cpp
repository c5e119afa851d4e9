/*
 * Walks up from the device's sysfs folder below root to the first folder that holds a
 * report_descriptor file, and reads at most 4096 bytes of that file.
 */
#include "edge/report_descriptor.h"

#include <fstream>

namespace capture {

namespace fs = std::filesystem;

namespace {

// The kernel's HID_MAX_DESCRIPTOR_SIZE: sysfs never gives more.
constexpr std::size_t MaxDescriptor = 4096;

} // namespace

std::optional<std::vector<std::uint8_t>> ReadReportDescriptor(const fs::path& root,
                                                              std::string_view sysPath) {
    if (sysPath.empty())
        return std::nullopt;
    const fs::path top = root / "sys";
    // relative_path drops the leading slash, so root is kept. For /sys/devices/a/b the walk looks
    // in devices/a/b, devices/a and devices, then stops at sys.
    for (fs::path p = root / fs::path(sysPath).relative_path();
         p.has_relative_path() && p != top && p != root; p = p.parent_path()) {
        std::error_code error;
        if (!fs::is_regular_file(p / "report_descriptor", error))
            continue;
        std::ifstream in(p / "report_descriptor", std::ios::binary);
        if (!in)
            return std::nullopt;
        std::vector<std::uint8_t> bytes;
        char c;
        while (bytes.size() < MaxDescriptor && in.get(c))
            bytes.push_back(std::uint8_t(c));
        // An empty file counts as no descriptor.
        if (in.bad() || bytes.empty())
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

} // namespace capture
