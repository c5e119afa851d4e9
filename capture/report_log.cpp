/*
 * Packs each appended Report into a 23-byte entry of a chunked store or, when a value does not
 * fit, keeps it whole in a side table ordered by its append number and marks the packed entry with
 * flag bit 7. at() undoes the packing, or finds a marked report in the side table by its number.
 * append keeps the side table in step with the store by dropping the side entry of the report the
 * store is about to drop.
 */
#include "capture/report_log.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace capture {

namespace {

constexpr int TimeBits = 56;
constexpr std::uint64_t TimeMask = (std::uint64_t{1} << TimeBits) - 1;
constexpr std::uint8_t WideMark = 1u << 7;

template <class Small> bool Fits(std::int32_t v) {
    return v >= std::numeric_limits<Small>::min() && v <= std::numeric_limits<Small>::max();
}

bool FitsNibble(std::int32_t v) {
    return v >= -8 && v <= 7;
}

// Sign-extends four bits: 0xF gives 15 - 16 = -1, 0x7 gives 7.
std::int32_t FromNibble(unsigned n) {
    return std::int32_t(n & 15) - (n & 8 ? 16 : 0);
}

bool Packable(const Report& r) {
    // 56-bit two's complement holds times from -2^55 up to, but not including, 2^55.
    constexpr std::int64_t TimeLimit = std::int64_t{1} << (TimeBits - 1);
    // at() rebuilds losses from AfterLoss alone, so only 0 without it and 1 with it can be packed.
    return r.timeUs >= -TimeLimit && r.timeUs < TimeLimit && !(r.flags & WideMark) &&
           Fits<std::int16_t>(r.dx) && Fits<std::int16_t>(r.dy) &&
           Fits<std::int16_t>(r.wheelHiRes) && Fits<std::int16_t>(r.hwheelHiRes) &&
           FitsNibble(r.wheel) && FitsNibble(r.hwheel) &&
           r.losses == ((r.flags & flag::AfterLoss) ? 1 : 0);
}

} // namespace

ReportLog::ReportLog(std::size_t capacity) : packed_(capacity) {}

void ReportLog::append(const Report& r) {
    // The side table lets go of the report the store is about to drop.
    if (packed_.full() && !wide_.empty() && wide_.front().number == packed_.dropped())
        wide_.pop_front();
    Packed p;
    if (Packable(r)) {
        p = Packed{(std::uint64_t(r.timeUs) & TimeMask) | (std::uint64_t(r.flags) << TimeBits),
                   std::int16_t(r.dx),
                   std::int16_t(r.dy),
                   std::int16_t(r.wheelHiRes),
                   std::int16_t(r.hwheelHiRes),
                   r.deviceTimeUs,
                   std::uint8_t((unsigned(r.wheel) & 15) | (unsigned(r.hwheel) & 15) << 4),
                   r.buttons,
                   r.changed};
    } else {
        p = Packed{std::uint64_t(WideMark) << TimeBits, 0, 0, 0, 0, 0, 0, 0, 0};
        // The number this report is appended as: every report appended so far, dropped or kept.
        // E.g. 5 dropped and 10 kept give 15.
        wide_.push_back(Wide{packed_.dropped() + packed_.size(), r});
    }
    packed_.append(p);
}

Report ReportLog::at(std::size_t row) const {
    const Packed& p = packed_[row];
    const auto flags = std::uint8_t(p.timeAndFlags >> TimeBits);
    if (flags & WideMark) {
        const std::uint64_t number = packed_.dropped() + row;
        // The binary search works because numbers in wide_ increase in append order.
        const auto found =
            std::lower_bound(wide_.begin(), wide_.end(), number,
                             [](const Wide& w, std::uint64_t n) { return w.number < n; });
        assert(found != wide_.end() && found->number == number);
        return found->report;
    }
    Report r;
    // Shifting the 56 bits to the top and back restores the sign.
    r.timeUs = std::int64_t(p.timeAndFlags << (64 - TimeBits)) >> (64 - TimeBits);
    r.dx = p.dx;
    r.dy = p.dy;
    r.wheel = FromNibble(p.notches);
    r.hwheel = FromNibble(p.notches >> 4u);
    r.wheelHiRes = p.wheelHiRes;
    r.hwheelHiRes = p.hwheelHiRes;
    r.deviceTimeUs = p.deviceTimeUs;
    r.buttons = p.buttons;
    r.changed = p.changed;
    r.flags = flags;
    // Only reports whose loss count matched AfterLoss were packed, so the flag restores the count
    // exactly.
    r.losses = flags & flag::AfterLoss ? 1 : 0;
    return r;
}

void ReportLog::clear() {
    packed_.clear();
    wide_.clear();
}

std::size_t ReportLog::sideTableSize() const {
    return wide_.size();
}

std::size_t ReportLog::bytesHeld() const {
    return packed_.bytesHeld() + wide_.size() * sizeof(Wide);
}

} // namespace capture
