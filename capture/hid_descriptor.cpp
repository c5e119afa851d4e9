/*
 * Walks a HID report descriptor item by item, keeping global state (with a stack for Push and Pop)
 * and the local usages, which every main item clears. Each non-constant relative input item gets
 * its range from the current globals, and its fields are matched to usages in order; for X and Y
 * the widest range seen is kept. A truncated item stops the walk and returns what was found so
 * far.
 */
#include "capture/hid_descriptor.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace capture {

namespace {

// Item tags (HID 1.11, 6.2.2), by type.
constexpr int Input = 0x8;
enum GlobalTag : std::uint8_t {
    UsagePage = 0x0,
    LogicalMin = 0x1,
    LogicalMax = 0x2,
    ReportSize = 0x7,
    ReportCount = 0x9,
    Push = 0xa,
    Pop = 0xb,
};
enum LocalTag : std::uint8_t { Usage = 0x0, UsageMin = 0x1, UsageMax = 0x2 };

constexpr std::uint32_t GenericDesktop = 0x01;
constexpr std::uint32_t X = 0x30;
constexpr std::uint32_t Y = 0x31;

// Input item flags: bit 0 constant (padding), bit 2 relative.
constexpr std::uint32_t Constant = 1u << 0;
constexpr std::uint32_t Relative = 1u << 2;

struct Globals {
    std::uint32_t usagePage = 0;
    std::int64_t logicalMin = 0;
    std::int64_t logicalMax = 0;
    std::uint32_t logicalMaxRaw = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
};

// Sign-extends item data by its byte size: raw 0x81 of size 1 gives -127. Data of size 0 gives 0.
std::int64_t Signed(std::uint32_t raw, int size) {
    switch (size) {
    case 1:
        return std::int8_t(raw);
    case 2:
        return std::int16_t(raw);
    case 4:
        return std::int32_t(raw);
    default:
        return 0;
    }
}

// Usages in the order the fields take them: a list, or a range.
struct Locals {
    std::vector<std::uint32_t> usages;
    std::optional<std::uint32_t> min;
    std::optional<std::uint32_t> max;

    // The explicit usage list is used first, then the UsageMin..UsageMax range, then the last
    // listed usage again. For usages X and Y with a report count of 3, the fields get X, Y and Y.
    std::optional<std::uint32_t> usage(std::size_t i) const {
        if (i < usages.size())
            return usages[i];
        if (min && max && *min + i <= *max)
            return *min + std::uint32_t(i);
        if (!usages.empty())
            return usages.back(); // the last usage covers the remaining fields
        return std::nullopt;
    }
};

// A usage of 4 bytes carries its page in the upper half.
std::uint32_t FullUsage(std::uint32_t raw, int size, std::uint32_t page) {
    // Page 0x01 with usage 0x30 of one byte gives 0x10030, which is what the X match compares
    // against.
    return size == 4 ? raw : (page << 16) | raw;
}

// Widths are taken in 64 bits because max - min can overflow int32. On equal widths the first
// range found stays.
void Keep(std::optional<MotionRange>& kept, const MotionRange& found) {
    if (!kept || std::int64_t(found.max) - found.min > std::int64_t(kept->max) - kept->min)
        kept = found;
}

} // namespace

std::int32_t MotionRange::limit() const {
    // std::abs(INT32_MIN) would overflow, so that minimum counts as INT32_MAX. A range of
    // -127..127 gives 127.
    return std::max(max, min == INT32_MIN ? INT32_MAX : std::abs(min));
}

MotionFields ParseMotionFields(std::span<const std::uint8_t> d) {
    MotionFields found;
    Globals g;
    std::vector<Globals> stack;
    Locals locals;
    std::size_t i = 0;
    while (i < d.size()) {
        const std::uint8_t prefix = d[i++];
        // d[i] is the data size and d[i+1] the tag. A skip past the end ends the loop.
        if (prefix == 0xfe) { // a long item: its size, its tag, its data
            if (i + 2 > d.size())
                break;
            i += 2 + d[i];
            continue;
        }
        // Size code 3 means 4 data bytes, not 3.
        const int size = (prefix & 3) == 3 ? 4 : prefix & 3;
        if (i + std::size_t(size) > d.size())
            break;
        // Item data is little-endian.
        std::uint32_t raw = 0;
        for (int b = 0; b < size; ++b)
            raw |= std::uint32_t(d[i + std::size_t(b)]) << (8 * b);
        i += std::size_t(size);
        // Type 0 is main, 1 global and 2 local; the tag is the prefix's upper four bits.
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == 1) {
            switch (tag) {
            case UsagePage:
                g.usagePage = raw;
                break;
            case LogicalMin:
                g.logicalMin = Signed(raw, size);
                break;
            case LogicalMax:
                g.logicalMax = Signed(raw, size);
                g.logicalMaxRaw = raw;
                break;
            case ReportSize:
                g.reportSize = raw;
                break;
            case ReportCount:
                g.reportCount = raw;
                break;
            case Push:
                stack.push_back(g);
                break;
            // A Pop with nothing pushed keeps the current globals.
            case Pop:
                if (!stack.empty()) {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == 2) {
            const std::uint32_t usage = FullUsage(raw, size, g.usagePage);
            if (tag == Usage)
                locals.usages.push_back(usage);
            else if (tag == UsageMin)
                locals.min = usage;
            else if (tag == UsageMax)
                locals.max = usage;
        } else if (type == 0) {
            // Fields wider than 32 bits, or of size 0, are skipped.
            if (tag == Input && !(raw & Constant) && (raw & Relative) && g.reportSize > 0 &&
                g.reportSize <= 32) {
                // A minimum of 0 or more makes the maximum unsigned.
                const std::int64_t max = g.logicalMin >= 0 && g.logicalMax < 0
                                             ? std::int64_t(g.logicalMaxRaw)
                                             : g.logicalMax;
                // For a logical minimum of 0 and a one-byte maximum 0xff, Signed gives -1, so the
                // raw 255 is used instead. Values beyond int32, such as an unsigned 0xffffffff,
                // are held at the int32 limits.
                const MotionRange range{
                    std::int32_t(std::clamp<std::int64_t>(g.logicalMin, INT32_MIN, INT32_MAX)),
                    std::int32_t(std::clamp<std::int64_t>(max, INT32_MIN, INT32_MAX)),
                    int(g.reportSize)};
                // Fields left without a usage, and fields with usages other than X and Y, are
                // passed over.
                for (std::size_t f = 0; f < g.reportCount; ++f) {
                    const std::optional<std::uint32_t> u = locals.usage(f);
                    if (u == ((GenericDesktop << 16) | X))
                        Keep(found.x, range);
                    else if (u == ((GenericDesktop << 16) | Y))
                        Keep(found.y, range);
                }
            }
            // Every main item (input, output, feature, collection) ends the
            // local items before it.
            locals = Locals{};
        }
    }
    return found;
}

} // namespace capture
