#pragma once

#include "analysis/interval_distribution.h"

#include <cstdint>
#include <deque>

namespace analysis {

struct DeliverySummary {
    // Window delivery time minus the time of the newest device report at or
    // before it, for window events with a device report within MaxLatencyUs.
    Spread latencyUs;
    std::uint64_t windowEvents = 0;
    // Window events with no device report before them, or only one older
    // than MaxLatencyUs (the pointer moved by something else).
    std::uint64_t unmatched = 0;
    // Window events less than BunchUs after the previous window event, and
    // their share of the window events that have a previous one.
    std::uint64_t bunched = 0;
    double bunchedShare = 0;
};

// The device's reports against the window's events for the same movement:
// how late the desktop delivers, and whether it delivers in bunches. Both
// streams come in time order, interleaved in any way (the device's arrive
// once a display frame, the window's one by one), as long as neither runs
// more than MaxWaiting events ahead: merge two recordings by time before
// feeding them. Feed motion only from both.
class DeliveryLatency {
public:
    static constexpr std::int64_t BunchUs = 100;
    static constexpr std::int64_t MaxLatencyUs = 100'000;
    // Events either stream keeps for the other at most: window events
    // waiting for a later device report, device reports for window events
    // still to come. Past it (one source runs without the other, 8 seconds
    // at 8000 Hz) the oldest go: a window event that needed one of them
    // counts as unmatched.
    static constexpr std::size_t MaxWaiting = 1u << 16;

    DeliveryLatency() : DeliveryLatency(true) {}
    explicit DeliveryLatency(bool keepLatencies);

    void addDevice(std::int64_t timeUs);
    void addWindow(std::int64_t timeUs);
    // No more device reports will come: window events still waiting are
    // matched with the newest device report.
    void finish();

    // Window events still waiting for a later device report are left out
    // until one comes (or finish()).
    DeliverySummary summary() const;
    DeliverySummary exactSummary();

    void clear();

private:
    void match(std::int64_t windowUs, std::int64_t deviceUs, bool found);

    IntervalDistribution latencies_;
    // Device times from the newest at or before the last window event on.
    std::deque<std::int64_t> device_;
    // Window events newer than every device report so far.
    std::deque<std::int64_t> waiting_;
    std::int64_t lastWindowUs_ = 0;
    std::uint64_t windowEvents_ = 0;
    std::uint64_t unmatched_ = 0;
    std::uint64_t bunched_ = 0;
};

} // namespace analysis
