#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace analysis {

// The periods a USB host polls a mouse at, longest first: 125 Hz … 8000 Hz.
inline constexpr std::array<std::uint32_t, 7> PollingPeriodsUs = {8000, 4000, 2000, 1000,
                                                                  500,  250,  125};

// A stretch of motion with one polling period (0: no period fits it).
struct GridSegment {
    std::int64_t startUs = 0; // the end of its first interval
    std::int64_t endUs = 0;   // the end of its last interval
    std::uint32_t periodUs = 0;
    std::uint64_t intervals = 0; // reports with motion, each ending an interval
    std::uint64_t polls = 0;     // polling slots those intervals span
};

// What the lattice of the intervals says. When no period fits, periodUs is 0
// and slotUse 0.
struct GridResult {
    std::uint32_t periodUs = 0;
    // Share of the polling slots of the motion time in which the mouse sent
    // a report: 1 is a report at every poll.
    double slotUse = 0;
    // Consecutive stretches of one period, in time order; a mouse whose rate
    // was switched while recording shows one segment per rate.
    std::vector<GridSegment> segments;

    bool found() const { return periodUs != 0; }
    double rateHz() const { return periodUs ? 1e6 / periodUs : 0; }
};

// Finds the polling period from the intervals between motion reports.
//
// A USB mouse is polled every P µs and answers only when it has moved, so
// every interval is close to a whole number k of periods; the host's timing
// moves each one by a few per cent of P. The mean rate cannot tell a 1000 Hz
// mouse moved slowly from a 500 Hz one; the lattice can.
//
// Method: for each standard period P, an interval x fits when it is within
// Tolerance(P) of a whole number k >= 1 of periods. The host's timing error
// is mostly absolute (interrupt and scheduling delays of tens of µs) plus a
// share of the period, so Tolerance(P) = RelativeTolerance * P +
// AbsoluteToleranceUs, at most MaxTolerance * P to keep neighbouring
// multiples apart: 31 µs at 8000 Hz, 100 µs at 1000 Hz, 450 µs at 125 Hz.
// Fits are weighted 1/k: an interval of one or two slots says much about
// P, one of forty slots fits some period by chance, and intervals of more
// than MaxSlots slots are left out for that P. A period explains a stretch
// when at least FitShare of its weight fits, MinIntervals intervals count,
// and at least ShortShare of them span no more than ShortSlots slots
// (without any short interval, a lattice of 500 µs would "explain" a
// wireless mouse that reports every 7.5 ms). Every divisor of the true
// period explains the data too, so the longest period that explains it
// wins. Random intervals fit at most half of the time (at 8000 Hz; a
// ninth at 125 Hz), below FitShare, so a mouse without a lattice gets none.
//
// Rates switching: the intervals are judged in segments of SegmentIntervals
// intervals; consecutive segments of one period merge. The period of the
// whole run is the one with the most motion reports (the dominant rate),
// and its slot use counts only its own segments. A segment that straddles a
// switch gets the finer of the two periods.
class PollingGrid {
public:
    static constexpr double RelativeTolerance = 0.05;
    static constexpr double AbsoluteToleranceUs = 50;
    static constexpr double MaxTolerance = 0.25;
    static constexpr double FitShare = 0.8;
    static constexpr std::uint32_t MaxSlots = 64;
    static constexpr std::uint32_t ShortSlots = 4;
    static constexpr double ShortShare = 0.05;
    static constexpr std::uint32_t MinIntervals = 16;
    static constexpr std::uint32_t SegmentIntervals = 256;

    // One interval between motion reports, ending at endUs. Pauses are left
    // out by the caller (IntervalStats leaves out those over a second).
    void add(std::int64_t endUs, std::uint32_t intervalUs);

    // The segments so far, the unfinished one included when it has
    // MinIntervals intervals. O(segments).
    GridResult result() const;

    void clear() { *this = PollingGrid(); }

private:
    struct Tally {
        double weight = 0;
        double fitWeight = 0;
        std::uint32_t counted = 0;
        std::uint32_t fitting = 0;
        std::uint32_t shortFits = 0;
        std::uint64_t polls = 0;
    };
    struct Open {
        std::array<Tally, PollingPeriodsUs.size()> tally{};
        std::int64_t startUs = 0;
        std::int64_t endUs = 0;
        std::uint64_t intervals = 0;
    };

    GridSegment decide(const Open& open) const;
    static void Append(std::vector<GridSegment>& segments, const GridSegment& segment);

    std::vector<GridSegment> closed_;
    Open open_;
};

} // namespace analysis
