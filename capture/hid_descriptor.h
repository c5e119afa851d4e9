#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace capture {

// What one motion field of a report can carry: the logical range its HID
// report descriptor declares and the field's width in bits. A field that
// reads its extreme value for report after report has saturated.
struct MotionRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
    int bits = 0;

    // The largest magnitude the field carries in either direction.
    std::int32_t limit() const;
    bool operator==(const MotionRange&) const = default;
};

struct MotionFields {
    std::optional<MotionRange> x;
    std::optional<MotionRange> y;

    bool operator==(const MotionFields&) const = default;
};

// Finds the relative X and Y inputs (Generic Desktop page 0x01, usages 0x30
// and 0x31) of a HID report descriptor, as the kernel's hidraw and sysfs
// `report_descriptor` give it. A descriptor with several of them (a receiver
// describing boot and full reports, or several mice) gives the widest, the
// one the kernel reads in report protocol. Damaged or truncated bytes end
// the parse; what was found before them is kept.
MotionFields ParseMotionFields(std::span<const std::uint8_t> descriptor);

} // namespace capture
