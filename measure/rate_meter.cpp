#include "measure/rate_meter.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace measure {

namespace {

__extension__ typedef __int128 Wide;

// A quotient beyond 32 bits shows as the nearest 32-bit value. Keeping only
// its low 32 bits would turn a spacing of a few ticks into an arbitrary,
// often negative, rate.
std::int32_t saturated(Wide value) {
    constexpr Wide low = std::numeric_limits<std::int32_t>::min();
    constexpr Wide high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

} // namespace

RateSample RateMeter::sample(timing::TimeStamp now, std::int64_t cpuHz) {
    assert(cpuHz >= 0);
    std::int64_t ticks = timing::TickDifference(now, lastStamp_);
    // Two samples with the same stamp came less than one tick apart: they
    // count as one tick, the shortest spacing the counter can tell.
    if (ticks == 0)
        ticks = 1;
    rates_[0] = saturated(Wide{cpuHz} / ticks);
    ticks_[0] = ticks;

    RateSample result{rates_[0], std::nullopt};
    if (rates_[HistoryLength - 1] != 0)
        result.average = average(cpuHz);

    std::copy_backward(rates_.begin(), rates_.end() - 1, rates_.end());
    std::copy_backward(ticks_.begin(), ticks_.end() - 1, ticks_.end());
    lastStamp_ = now;
    return result;
}

// The rate over the newest samples taken together: how many there were
// divided by the time they took. The mean of the per-event rates would count
// two events that arrive a few microseconds apart, as queued events do, as
// hundreds of thousands of Hz and read several times the true rate. Pauses
// of more than a second and negative spacings (rates of 0 or below) are left
// out of both the count and the time; with none left the label stays as it
// is.
std::optional<std::int32_t> RateMeter::average(std::int64_t cpuHz) const {
    std::int64_t count = 0;
    std::int64_t ticks = 0;
    for (int i = 0; i < HistoryLength; ++i) {
        if (rates_[i] > 0) {
            ++count;
            ticks += ticks_[i];
        }
    }
    if (count == 0)
        return std::nullopt;
    return saturated(Wide{cpuHz} * count / ticks);
}

} // namespace measure
