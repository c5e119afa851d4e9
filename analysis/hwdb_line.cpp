/*
 * Builds the two lines of a udev hwdb entry for a mouse. HwdbMatch joins the bus subsystem, the
 * ids and the name into a glob key, using HwdbName to drop trailing white space and turn every
 * byte outside a fixed plain set into '?'. HwdbProperty formats the resolution line.
 */
#include "analysis/hwdb_line.h"

#include <cstdio>
#include <cstring>

namespace analysis {

namespace {

bool Plain(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // For c == '\0' strchr finds the string's terminator and returns non-null, so the explicit
    // check keeps NUL out of the plain set.
    return std::strchr(" -.,_:/+=@$%", c) != nullptr && c != '\0';
}

} // namespace

std::string HwdbName(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\n' ||
                             name.back() == '\r' || name.back() == '\v' || name.back() == '\f'))
        name.remove_suffix(1);
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
        out += Plain(c) ? c : '?';
    return out;
}

std::optional<std::string> HwdbMatch(std::uint16_t bus, std::uint16_t vendor, std::uint16_t product,
                                     std::string_view name) {
    const std::string spelled = HwdbName(name);
    // PS/2 keys carry no vendor or product ids, so both are ignored for this bus.
    if (bus == BusI8042)
        return "mouse:ps2::name:" + spelled + ":*";
    const char* subsystem = bus == BusUsb ? "usb" : bus == BusBluetooth ? "bluetooth" : nullptr;
    if (!subsystem)
        return std::nullopt;
    char ids[16];
    // Vendor 0x046d and product 0xc08b give "v046dpc08b": at most ten characters and the NUL,
    // within the 16 bytes.
    std::snprintf(ids, sizeof ids, "v%04xp%04x", unsigned(vendor), unsigned(product));
    return std::string("mouse:") + subsystem + ":" + ids + ":name:" + spelled + ":*";
}

std::string HwdbProperty(long cpi, int pollingHz) {
    std::string line = " MOUSE_DPI=" + std::to_string(cpi);
    // A frequency of 0 or below leaves out the "@" part; 1600 and 1000 give "
    // MOUSE_DPI=1600@1000".
    if (pollingHz > 0)
        line += "@" + std::to_string(pollingHz);
    return line;
}

} // namespace analysis
