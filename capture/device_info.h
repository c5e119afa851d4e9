#pragma once

#include "capture/hid_descriptor.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace capture {

// The event types and codes a pointing device says it can send, as the
// kernel's bit masks (EVIOCGPROP, EVIOCGBIT): bit c of byte c / 8 is code c.
// Only the masks a mouse needs are kept (properties, event types, keys,
// relative axes, miscellaneous); they are what an evemu header must carry so
// that evemu-device can rebuild a device that replays the recording.
struct Capabilities {
    // Sizes as the kernel gives them on a 64-bit machine (whole longs), so a
    // mask read with EVIOCGBIT can be copied in as it is and written back as
    // the same number of evemu lines.
    std::array<std::uint8_t, 8> properties{};
    std::array<std::uint8_t, 8> types{}; // EV_MAX 0x1f
    std::array<std::uint8_t, 96> keys{}; // KEY_MAX 0x2ff
    std::array<std::uint8_t, 8> rel{};   // REL_MAX 0x0f
    std::array<std::uint8_t, 8> msc{};   // MSC_MAX 0x07

    // The mask of one event type (EV_SYN selects the type mask); empty for a
    // type that is not kept.
    std::span<std::uint8_t> mask(std::uint16_t type);
    std::span<const std::uint8_t> mask(std::uint16_t type) const;

    bool has(std::uint16_t type, std::uint16_t code) const;
    // Marks the code, its type and EV_SYN; codes beyond a kept mask are
    // ignored.
    void set(std::uint16_t type, std::uint16_t code);

    bool operator==(const Capabilities&) const = default;
};

// The clock a device's event stamps are on: the node is asked for
// CLOCK_MONOTONIC, and a driver that refuses stays on the realtime clock.
enum class StampClock : std::uint8_t { Unknown, Monotonic, Realtime };

// What identifies one input device: where its node is, what it calls itself
// and the ids a udev rule or hwdb entry matches on.
struct DeviceInfo {
    std::string node;      // /dev/input/eventN; empty for a recording
    std::string name;      // EVIOCGNAME, the evemu N: line
    std::uint16_t bus = 0; // BUS_USB, BUS_BLUETOOTH, ... (linux/input.h)
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::uint16_t version = 0;
    std::string sysPath; // the udev device's sysfs path; empty for a recording
    Capabilities caps;
    // The motion fields' ranges from the HID report descriptor, when sysfs
    // gives it (or an evemu header carries it).
    MotionFields motion;
    StampClock clock = StampClock::Unknown;

    bool operator==(const DeviceInfo&) const = default;
};

} // namespace capture
