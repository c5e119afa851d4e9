#pragma once

#include <cstdint>

namespace capture {

// The buttons a pointing device reports, numbered as the kernel numbers them
// from BTN_LEFT (0x110): bit i of a button mask is the key code BTN_LEFT + i.
enum class Button : std::uint8_t { Left, Right, Middle, Side, Extra, Forward, Back, Task };
inline constexpr int ButtonCount = 8;

constexpr std::uint8_t ButtonBit(Button b) {
    return std::uint8_t(1u << unsigned(b));
}

// Bits of Report::flags.
namespace flag {
// The kernel lost events (SYN_DROPPED) before this report: the counts of the
// lost frames are missing, and the buttons were read back from the device.
inline constexpr std::uint8_t AfterLoss = 1u << 0;
// deviceTimeUs holds the frame's MSC_TIMESTAMP, the device's own clock.
inline constexpr std::uint8_t DeviceTime = 1u << 1;
// The stream ended before this frame's SYN_REPORT: its time is that of its
// last event, and more of the frame may have been lost with the rest.
inline constexpr std::uint8_t Unterminated = 1u << 2;
// The frame's time is earlier than the previous frame's (a clock change or
// a damaged recording); the time is kept as the kernel gave it.
inline constexpr std::uint8_t TimeWentBack = 1u << 3;
} // namespace flag

// One report of a pointing device: everything between two SYN_REPORTs, or
// one pointer event delivered to a window, stamped in microseconds of one
// clock (CLOCK_MONOTONIC for live sources, the file's clock for recordings).
struct Report {
    std::int64_t timeUs = 0;
    std::int32_t dx = 0;            // REL_X counts (pixels for window events)
    std::int32_t dy = 0;            // REL_Y counts, positive towards the user
    std::int32_t wheel = 0;         // REL_WHEEL notches, positive away from the user
    std::int32_t hwheel = 0;        // REL_HWHEEL notches, positive to the right
    std::int32_t wheelHiRes = 0;    // REL_WHEEL_HI_RES units, 120 a notch
    std::int32_t hwheelHiRes = 0;   // REL_HWHEEL_HI_RES units, 120 a notch
    std::uint32_t deviceTimeUs = 0; // MSC_TIMESTAMP; wraps at 2^32
    std::uint8_t buttons = 0;       // the button state after this report
    std::uint8_t changed = 0;       // the buttons whose state this report changed
    std::uint8_t flags = 0;
    // The SYN_DROPPED events since the previous report, held at 255: not 0
    // exactly when flags has AfterLoss. One discard can hold several, as can
    // the end of a stream that stopped inside one.
    std::uint8_t losses = 0;

    bool moved() const { return dx != 0 || dy != 0; }
    bool operator==(const Report&) const = default;
};
// Queues and logs hold millions of reports: the loss count fills padding.
static_assert(sizeof(Report) == 40);

} // namespace capture
