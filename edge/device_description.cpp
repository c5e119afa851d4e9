/*
 * Reads an open event node's name, ids and capability masks through ioctls, and falls back to the
 * sysfs mask files when a mask ioctl is refused. ReadSysfsMask turns the kernel's text of hex
 * longs into the byte mask that the fallback fills.
 */
#include "edge/device_description.h"

#include <charconv>
#include <fstream>
#include <linux/input.h>
#include <sstream>
#include <sys/ioctl.h>
#include <vector>

namespace capture {

namespace {

// An unopened file makes the insertion write nothing, so the result is empty. ReadSysfsMask then
// refuses it and leaves the mask as it was.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sysfs name of each kept mask below the input device's folder.
struct MaskFile {
    std::uint16_t type;
    const char* file;
};
constexpr MaskFile MaskFiles[] = {{EV_SYN, "capabilities/ev"},
                                  {EV_KEY, "capabilities/key"},
                                  {EV_REL, "capabilities/rel"},
                                  {EV_MSC, "capabilities/msc"}};

} // namespace

bool ReadSysfsMask(std::string_view text, std::span<std::uint8_t> mask) {
    std::vector<std::uint64_t> longs;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        while (p < end && (*p == ' ' || *p == '\n'))
            ++p;
        if (p == end)
            break;
        std::uint64_t value = 0;
        // This is base 16 without a 0x prefix. A long too large for 64 bits is an error and
        // rejects the whole text.
        const auto [next, error] = std::from_chars(p, end, value, 16);
        if (error != std::errc())
            return false;
        longs.push_back(value);
        p = next;
    }
    // Blank text is refused before the mask is cleared.
    if (longs.empty())
        return false;
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});
    // The last long holds bits 0..63.
    for (std::size_t i = 0; i < longs.size(); ++i) {
        const std::uint64_t value = longs[longs.size() - 1 - i];
        for (std::size_t b = 0; b < 8; ++b)
            if (const std::size_t at = i * 8 + b; at < mask.size())
                mask[at] = std::uint8_t(value >> (8 * b));
    }
    return true;
}

void DescribeOpenDevice(int fd, DeviceInfo& info) {
    char name[256] = {};
    if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0 && name[0])
        info.name = name;
    input_id id{};
    if (::ioctl(fd, EVIOCGID, &id) >= 0) {
        info.bus = id.bustype;
        info.vendor = id.vendor;
        info.product = id.product;
        info.version = id.version;
    }
    // With an empty sysPath, rfind gives npos and the folder becomes "/".
    const std::string folder = info.sysPath.substr(0, info.sysPath.rfind('/')) + "/";
    Capabilities& caps = info.caps;
    if (::ioctl(fd, EVIOCGPROP(caps.properties.size()), caps.properties.data()) < 0)
        ReadSysfsMask(ReadFile(folder + "properties"), caps.properties);
    for (const MaskFile& m : MaskFiles) {
        const std::span<std::uint8_t> mask = caps.mask(m.type);
        // The ioctl is given the mask's byte size, so the kernel writes no more than
        // caps.mask(type) holds.
        if (::ioctl(fd, EVIOCGBIT(m.type, mask.size()), mask.data()) < 0 && !info.sysPath.empty())
            ReadSysfsMask(ReadFile(folder + m.file), mask);
    }
}

} // namespace capture
