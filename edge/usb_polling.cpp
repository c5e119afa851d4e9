/*
 * Finds the polling period of a USB mouse from sysfs files under a root. The usbhid mousepoll
 * parameter is read first. Then the walk climbs from the input device's path to the first folder
 * that is a USB interface and takes the first interrupt IN endpoint among its ep_ folders. The
 * kernel's interval text is preferred, and bInterval decoded by speed is the fallback. An
 * unreadable file gives an empty word, which parses to nothing, so each value stays at its
 * default.
 */
#include "edge/usb_polling.h"

#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace capture {

namespace {

namespace fs = std::filesystem;

std::string ReadWord(const fs::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

std::optional<int> ParseInt(std::string_view text, int base = 10) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, base);
    // Every character must belong to the number, so "1ms" is refused here and an empty word never
    // reads as 0.
    if (error != std::errc{} || end != last || text.empty())
        return std::nullopt;
    return value;
}

// The kernel's own reading of the endpoint, e.g. "1ms" or "125us".
std::optional<int> ParseInterval(std::string_view text) {
    for (const auto& [suffix, scale] :
         {std::pair{std::string_view("us"), 1}, std::pair{std::string_view("ms"), 1000}}) {
        // The suffix needs digits before it, so a bare "ms" is refused; "8ms" gives 8 * 1000 =
        // 8000 microseconds.
        if (text.size() > suffix.size() && text.ends_with(suffix))
            if (const auto n = ParseInt(text.substr(0, text.size() - suffix.size())))
                return *n * scale;
    }
    return std::nullopt;
}

// bInterval counts frames of 1 ms at low and full speed; from high speed on
// it is an exponent of 125 us microframes.
std::optional<int> FromDescriptor(const fs::path& endpoint, const fs::path& usbDevice) {
    const auto b = ParseInt(ReadWord(endpoint / "bInterval"), 16);
    if (!b || *b < 1)
        return std::nullopt;
    const std::string speed = ReadWord(usbDevice / "speed");
    // Speeds are in Mbit/s: only 1.5 and 12 (low and full speed) count frames, and an unreadable
    // speed is taken as full speed. Example: bInterval 04 at high speed gives 125 << 3 = 1000 us,
    // and 10 at full speed gives 10000 us.
    const bool highSpeed = !speed.empty() && speed != "1.5" && speed != "12";
    if (highSpeed)
        return *b <= 16 ? std::optional<int>(125 << (*b - 1)) : std::nullopt;
    return *b * 1000;
}

std::optional<int> InterruptInInterval(const fs::path& interface) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(interface, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("ep_") || ReadWord(entry.path() / "direction") != "in" ||
            ReadWord(entry.path() / "type") != "Interrupt")
            continue;
        // The first matching endpoint that the listing yields decides alone, its interval text
        // winning over the descriptor.
        if (const auto us = ParseInterval(ReadWord(entry.path() / "interval")))
            return us;
        return FromDescriptor(entry.path(), interface.parent_path());
    }
    return std::nullopt;
}

} // namespace

UsbPolling ReadUsbPolling(const fs::path& root, std::string_view sysPath) {
    UsbPolling polling;
    if (const auto ms = ParseInt(ReadWord(root / "sys/module/usbhid/parameters/mousepoll")))
        polling.mousepollMs = *ms;
    if (sysPath.empty())
        return polling;
    const fs::path top = root / "sys";
    // Climbs one folder at a time and stops at the tree's root or its sys folder, so nothing above
    // the device tree is tested.
    for (fs::path p = root / fs::path(sysPath).relative_path();
         p.has_relative_path() && p != top && p != root; p = p.parent_path()) {
        if (fs::exists(p / "bInterfaceClass") && fs::exists(p / "bInterfaceNumber")) {
            polling.endpointIntervalUs = InterruptInInterval(p);
            break;
        }
    }
    return polling;
}

} // namespace capture
