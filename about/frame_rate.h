#pragma once

#include "timing/time_stamp.h"

#include <array>
#include <cstdint>

namespace about {

// The emblem's frame-rate readout: the time between consecutive frames in
// blocks of 100, and the rate that the last complete block gives.
class FrameRate {
public:
    static constexpr int Slots = 100;

    // Counts the frame finished at time stamp `t`. Every hundredth frame
    // sets FpsValue to cpuHz over the mean of the block's intervals. Nothing
    // is ever reset: the first frame after a pause records the whole pause,
    // and the first frame of all records the counter's whole value, since
    // LastFrameStamp starts at 0.
    void frame(timing::TimeStamp t, std::int64_t cpuHz);

    std::array<std::int64_t, Slots> FrameTicks{};
    std::int32_t FrameIndex = 0;
    float FpsValue = 0.0f;
    timing::TimeStamp LastFrameStamp = 0;
};

} // namespace about
