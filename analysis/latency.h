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
    // than MaxLatencyUs (the pointer moved by something else), or within a
    // stretch whose device reports the kernel lost.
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
// feeding them. Feed motion only from both, and every loss of the device's.
//
// Losses: the device's reports in the stretch before the report after a
// loss are gone, so the newest report before a window event in that stretch
// is unknown; the one from before the loss would make the delay look long.
// Such a window event is unmatched. So is one after the loss and before the
// next device motion report, when the report after the loss did not move.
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
    // The device's report at timeUs came after a loss (flag::AfterLoss),
    // whether it moved or not; a motion report is then added as well.
    void addLoss(std::int64_t timeUs);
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
    // A device motion report, or the end of a lost stretch.
    struct Mark {
        std::int64_t timeUs;
        bool loss;
    };

    // Whether a window event whose newest device mark is `newest` (followed
    // by `next`, if one came) knows its device report.
    static bool Matchable(const Mark& newest, const Mark* next);
    void push(Mark mark);
    void match(std::int64_t windowUs, std::int64_t deviceUs, bool found);

    IntervalDistribution latencies_;
    // Device marks from the newest at or before the last window event on.
    std::deque<Mark> device_;
    // Window events newer than every device report so far.
    std::deque<std::int64_t> waiting_;
    std::int64_t lastWindowUs_ = 0;
    std::uint64_t windowEvents_ = 0;
    std::uint64_t unmatched_ = 0;
    std::uint64_t bunched_ = 0;
};

} // namespace analysis
