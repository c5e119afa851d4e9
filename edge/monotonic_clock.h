#pragma once

#include <cstdint>
#include <ctime>

namespace timing {

// CLOCK_MONOTONIC in microseconds: the clock the kernel stamps a device's
// events with once its node is set to it, so window events stamped with it
// at delivery line up with the device's reports.
inline std::int64_t MonotonicMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

} // namespace timing
