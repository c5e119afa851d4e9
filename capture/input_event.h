#pragma once

#include <cstdint>

namespace capture {

// One kernel input event in the layout of `struct input_event` on a 64-bit
// machine (24 bytes: seconds, microseconds, type, code, value). The capture
// thread reads the event node straight into an array of these; the core
// keeps its own copy of the layout so that it needs no kernel header and a
// recording decodes the same way on any machine.
struct InputEvent {
    std::int64_t sec = 0;
    std::int64_t usec = 0;
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;

    std::int64_t timeUs() const { return sec * 1000000 + usec; }
    bool operator==(const InputEvent&) const = default;
};
static_assert(sizeof(InputEvent) == 24);

} // namespace capture
