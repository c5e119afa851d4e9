#pragma once

#include <cstdint>
#include <limits>

namespace analysis {

// Puts a device's report times on the window's clock. A node normally
// stamps its events with CLOCK_MONOTONIC, the clock the window's events are
// stamped with, but a driver may refuse the clock (and a faked node in a test
// bed stamps with the wall clock): then the stamps are only right relative to
// each other. Each batch of reports reaches the window thread some time
// after its newest report was stamped, never before, so the smallest
// difference between arrival and stamp is the offset between the clocks plus
// the shortest delivery, a few ms: close enough to compare 50 ms stretches.
class ClockOffset {
public:
    // Stamps within this of their arrival are taken to be on the same clock.
    static constexpr std::int64_t SameClockUs = 1'000'000;

    // A batch handed over at `arrivalUs` (CLOCK_MONOTONIC), its newest
    // report stamped `newestUs`.
    void observe(std::int64_t arrivalUs, std::int64_t newestUs);
    // What to add to a report's time to put it on the window's clock: 0 until
    // a batch was seen and while the clocks agree.
    std::int64_t offsetUs() const;

private:
    std::int64_t smallestUs_ = std::numeric_limits<std::int64_t>::max();
};

} // namespace analysis
