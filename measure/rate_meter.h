#pragma once

#include "timing/time_stamp.h"

#include <array>
#include <cstdint>
#include <optional>

namespace measure {

// What one sample shows: the per-event rate for the list, and the average
// when the label is due to change.
struct RateSample {
    std::int32_t rate = 0;
    std::optional<std::int32_t> average;
};

// The report-rate meter: every mouse move over the measuring panel is one
// sample. A sample's rate is the number of events a second that would arrive
// at the spacing since the previous sample.
class RateMeter {
public:
    static constexpr int HistoryLength = 100;

    // `now` is the sample's time stamp, `cpuHz` the counter's ticks a second.
    RateSample sample(timing::TimeStamp now, std::int64_t cpuHz);

    // Rates of the newest samples, slot 0 the newest.
    const std::array<std::int32_t, HistoryLength>& RateHistory() const { return rates_; }
    // The previous sample's stamp; 0 before the first sample.
    timing::TimeStamp LastRateStamp() const { return lastStamp_; }

private:
    std::optional<std::int32_t> average(std::int64_t cpuHz) const;

    std::array<std::int32_t, HistoryLength> rates_{};
    // The tick difference behind each slot of rates_.
    std::array<std::int64_t, HistoryLength> ticks_{};
    timing::TimeStamp lastStamp_ = 0;
};

} // namespace measure
