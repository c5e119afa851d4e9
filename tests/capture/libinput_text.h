/*
 * Builds text laid out like a `libinput record` file, so tests can feed the same events in that
 * format. Record writes a fixed header and then, for each Device, its Description block followed
 * by its Events list. EventsOf makes those events by writing reports through EvemuWriter and
 * reading the text back through EvemuReader. The caller then holds both the evemu text and the
 * identical event stream. Format wraps snprintf to return a std::string.
 */
#pragma once

// Files as `libinput record` (libinput 1.22) writes them, line for line:
// the same layout, comments and padding, for any devices and events.
#include "capture/device_info.h"
#include "capture/evemu_reader.h"
#include "capture/evemu_writer.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <linux/input-event-codes.h>

#include <cstdio>
#include <string>
#include <vector>

namespace libinput_text {

// One device of a recording: its DeviceInfo, udev property lines (those of a mouse unless
// replaced), a HID descriptor written only when non-empty, and its events.
struct Device {
    capture::DeviceInfo info; // name, ids, caps
    std::vector<std::string> udev = {"ID_INPUT=1", "ID_INPUT_MOUSE=1"};
    std::vector<std::uint8_t> hid;
    std::vector<capture::InputEvent> events;
};

inline std::string Format(const char* format, auto... values) {
    // snprintf truncates anything past 255 characters and always ends the buffer with a NUL.
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// The event list of one device: a `- evdev:` entry a frame, as libinput
// groups them, each event with the comment libinput adds.
inline std::string Events(const std::vector<capture::InputEvent>& events) {
    std::string text = "  events:\n  # Current time is 03:42:38\n";
    bool open = false;
    for (const capture::InputEvent& e : events) {
        if (!open)
            text += "  - evdev:\n";
        // A frame stays open until a SYN_REPORT, so the event after one opens a new `- evdev:`
        // entry. For example, REL_X, REL_Y, SYN_REPORT, REL_X gives two entries. The comment text
        // of a non-report event is the same whatever its code.
        open = !(e.type == EV_SYN && e.code == SYN_REPORT);
        text += Format("    - [%3lld, %6lld, %3d, %3d, %5d] # %s\n", (long long)e.sec,
                       (long long)e.usec, int(e.type), int(e.code), int(e.value),
                       open ? "EV_REL / REL_X" : "------------ SYN_REPORT (0) ---------- +0ms");
    }
    return text;
}

inline std::string Description(const Device& d) {
    const capture::DeviceInfo& i = d.info;
    std::string text = "- node: /dev/input/event5\n  evdev:\n";
    text += "    # Name: " + i.name + "\n";
    text += Format("    # ID: bus 0x%x vendor 0x%x product 0x%x version 0x%x\n", i.bus, i.vendor,
                   i.product, i.version);
    text += "    # Supported Events:\n    # Event type 0 (EV_SYN)\n    # Properties:\n";
    text += "    name: \"" + i.name + "\"\n";
    text += Format("    id: [%d, %d, %d, %d]\n", i.bus, i.vendor, i.product, i.version);
    text +=
        "    codes:\n      0: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15] # EV_SYN\n";
    // One line per event type that has any capability set, listing its codes below 0x300. The
    // EV_SYN line above is written fixed.
    for (int type = 1; type < EV_CNT; ++type) {
        std::string codes;
        for (int code = 0; code < 0x300; ++code)
            if (i.caps.has(std::uint16_t(type), std::uint16_t(code)))
                codes += (codes.empty() ? "" : ", ") + std::to_string(code);
        if (!codes.empty())
            text += Format("      %d: [", type) + codes + "]\n";
    }
    std::string properties;
    // Property bits are numbered across the bytes, low bit first: bit 3 of byte 1 is property 11.
    for (std::size_t p = 0; p < i.caps.properties.size() * 8; ++p)
        if (i.caps.properties[p / 8] & (1u << (p % 8)))
            properties += (properties.empty() ? "" : ", ") + std::to_string(p);
    text += "    properties: [" + properties + "]\n";
    if (!d.hid.empty()) {
        text += "  hid: [";
        // Sixteen bytes per line, each line started after a break and indent. A comma follows
        // every byte, the last one included.
        for (std::size_t b = 0; b < d.hid.size(); ++b)
            text += (b % 16 == 0 ? "\n    " : "") + Format("0x%02x, ", d.hid[b]);
        text += "\n  ]\n";
    }
    text += "  udev:\n    properties:\n";
    for (const std::string& p : d.udev)
        text += "    - " + p + "\n";
    text += "  quirks:\n";
    return text;
}

// The evemu file of these reports, and the events it holds as evemu's reader
// gives them: the same stream for both formats.
inline std::vector<capture::InputEvent> EventsOf(const capture::DeviceInfo& device,
                                                 const std::vector<capture::Report>& reports,
                                                 std::string& evemu) {
    // The sink appends every chunk to `evemu` and reports success, so the writer never meets a
    // write error here.
    capture::EvemuWriter writer([&](std::string_view bytes) {
        evemu.append(bytes);
        return true;
    });
    writer.writeHeader(device);
    for (const capture::Report& r : reports)
        writer.writeReport(r);
    writer.flush();
    // Reading back the text just written gives the events exactly as the evemu reader delivers
    // them.
    capture::EvemuReader reader(capture::MemorySource(evemu));
    std::vector<capture::InputEvent> events;
    for (capture::InputEvent e; reader.nextEvent(e);)
        events.push_back(e);
    return events;
}

inline std::string Record(const std::vector<Device>& devices) {
    std::string text = "# libinput record\nversion: 1\n";
    // ndevices is the count of Device entries that follow.
    text += Format("ndevices: %zu\n", devices.size());
    text += "libinput:\n  version: \"1.22.1\"\n  git: \"unknown\"\n"
            "system:\n  os: \"debian:12\"\n  kernel: \"6.1.0\"\n  dmi: \"unknown\"\n"
            "devices:\n";
    for (const Device& d : devices)
        text += Description(d) + Events(d.events);
    return text;
}

} // namespace libinput_text
