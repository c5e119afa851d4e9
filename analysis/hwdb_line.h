#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// The two lines of a udev hardware database entry that tell libinput a
// mouse's resolution, so it can normalise the pointer speed:
//   mouse:usb:v046dpc08b:name:Logitech G502 HERO Gaming Mouse:*
//    MOUSE_DPI=1600@1000
// The first is a glob that udev matches against the key its 70-mouse.rules
// builds from the bus, the ids in 4 lower-case hex digits and the device's
// name (systemd's 70-mouse.hwdb documents it; matches end in ":*" to leave
// room for later fields).

// The kernel's bus numbers (linux/input.h) that 70-mouse.rules builds keys for.
inline constexpr std::uint16_t BusUsb = 0x03;
inline constexpr std::uint16_t BusBluetooth = 0x05;
inline constexpr std::uint16_t BusI8042 = 0x11;

// The device's name as the match must spell it. The name reaches the key
// through udev's $attr{}, which drops trailing white space and turns
// characters outside its safe set into '_', while the hwdb file treats '#'
// as the start of a comment and the match as an fnmatch glob. So every
// character that is not plain (letters, digits, space and - . , _ : / + = @ $ %)
// becomes '?', which matches one byte whatever udev made of it: glob
// characters (* ? [ ] \), '#', quotes, brackets, control characters and each
// byte of a character beyond ASCII. Colons stay: the key is matched as one
// string, and its own colons are literal.
std::string HwdbName(std::string_view name);

// The match line, or nothing for a bus the rules build no key for.
std::optional<std::string> HwdbMatch(std::uint16_t bus, std::uint16_t vendor, std::uint16_t product,
                                     std::string_view name);

// " MOUSE_DPI=<cpi>[@<hz>]": the property line, indented by one space as the
// hwdb format requires; the frequency is left out when unknown (0).
std::string HwdbProperty(long cpi, int pollingHz);

} // namespace analysis
