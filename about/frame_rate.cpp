#include "about/frame_rate.h"

namespace about {

void FrameRate::frame(timing::TimeStamp t, std::int64_t cpuHz) {
    FrameTicks[std::size_t(FrameIndex)] = timing::TickDifference(t, LastFrameStamp);
    ++FrameIndex;
    if (FrameIndex >= Slots) {
        FrameIndex = 0;
        // A single-precision running sum: each slot is added in double and
        // the sum rounded back to single, step by step.
        float sum = 0.0f;
        for (const std::int64_t ticks : FrameTicks)
            sum = static_cast<float>(static_cast<double>(sum) + static_cast<double>(ticks));
        FpsValue =
            static_cast<float>(static_cast<double>(cpuHz) / (static_cast<double>(sum) * 0.01));
    }
    LastFrameStamp = t;
}

} // namespace about
