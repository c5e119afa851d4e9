#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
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

// What the lattice of the report times says. When no period fits, periodUs
// is 0 and slotUse 0.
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

// Finds the polling period from the times of the motion reports.
//
// A USB mouse is polled every P µs and answers only when it has moved, so
// its reports lie on a lattice of period P, each late by the host's interrupt
// and scheduling delay (up to tens of µs, a third of an 8000 Hz period). The
// mean rate cannot tell a 1000 Hz mouse moved slowly from a 500 Hz one, and
// an interval alone carries the delay of both its ends; the phase of each
// report against the lattice, followed over the recent reports, carries one.
//
// Phase: for each standard period P a tracker holds the lattice point the
// last report answered, nudged by TrackingGain of each report's residual,
// so the frame clock's drift against CLOCK_MONOTONIC (a few hundred ppm) is
// followed rather than judged. A report is placed in half-periods from that
// point (in whole periods at the shortest P, which has no standard half):
// an odd count puts it where a P lattice has no poll, none at all in the
// slot already answered; either is off the lattice. Its residual, at most
// half a step, gives the coherence 1 - 3·mean((residual / half step)²):
// 1 for reports exactly on the lattice, 0 for times that have none. A
// tracker restarts after a pause,
// a loss (an interval that does not start at the previous report), or an
// interval longer than ResyncSlots periods, and judges nothing for Warmup
// reports while it settles.
//
// Verdict: a period's lattice holds for a stretch when at least
// MinIntervals reports were judged, their coherence is at least
// MinCoherence (reports moved by ±40 µs at 8000 Hz give about 0.55), and at
// most OffShare of them, plus OffSlack, lie off it: a late report costs
// two, off and back, and a real host gives a few in a thousand; a mouse
// that skips polls unevenly puts far more off any longer lattice. Every
// divisor of the true period holds too, so the longest period that holds
// is the lattice. It is taken as the polling period only when at least
// ShortShare of the intervals span at most ShortSlots of its periods:
// without short intervals a lattice of 1 ms cannot be told from a slow
// lattice that merely lies on it (a wireless link's 7.5 ms is 15 × 500 µs),
// and the answer is no period rather than a wrong one.
//
// Segments: reports are judged in blocks of BlockIntervals. A block whose
// lattice differs from that of the current segment starts a run; a block
// that agrees again ends the run, which joins the segment (so does a run
// that has grown longer than the segment without being told apart from
// it). A run of at least MinRunBlocks becomes a segment of its own when it
// is evidence of a switch: of the two, the one with the longer lattice has
// few reports off it where the other, at its own rate of such reports,
// would have had at least SplitEvidence, and OffRatio times as many as it
// has. A side whose coherence on that lattice is below BreakCoherence
// counts as off it at every report; one merely blurred (a stretch of long
// delays) counts by its reports off it. The boundary is then moved to
// where the longer lattice stops holding: after the last report off it
// when the rate slowed, at the first of the closely spaced reports off it
// when it sped up. Each segment counts its polls on its own period.
//
// add() is O(1): a dozen operations for each of the seven periods (about
// 30 ns a report in all: BM_PollingGrid in bench_analysis_intervals) and a
// few tallies each block. The last RingIntervals reports are kept for
// placing a boundary; memory does not grow with the recording, apart from
// the list of segments.
class PollingGrid {
public:
    static constexpr double TrackingGain = 0.25;
    static constexpr std::uint32_t Warmup = 4;
    static constexpr std::uint32_t ResyncSlots = 128;
    static constexpr std::uint32_t MinIntervals = 16;
    static constexpr double MinCoherence = 0.4;
    static constexpr double BreakCoherence = 0.2;
    static constexpr double OffShare = 0.01;
    static constexpr double OffSlack = 2;
    static constexpr std::uint32_t ShortSlots = 4;
    static constexpr double ShortShare = 0.05;
    static constexpr std::uint32_t BlockIntervals = 64;
    static constexpr std::uint32_t MinRunBlocks = 2;
    static constexpr double SplitEvidence = 10;
    static constexpr double OffRatio = 4;
    static constexpr std::uint32_t RingIntervals = 256;

    // One interval between two consecutive motion reports, ending at endUs.
    // Pauses and losses are left out by the caller: an interval that does
    // not start at the previous one's end restarts the phase.
    void add(std::int64_t endUs, std::uint32_t intervalUs);

    // The segments so far, the unfinished one included when it has
    // MinIntervals intervals; it has a period once MinIntervals of them
    // were judged. O(segments): cheap enough for every display frame.
    GridResult result() const;

    void clear() { *this = PollingGrid(); }

private:
    static constexpr std::size_t Levels = PollingPeriodsUs.size();

    // What one period's tracker saw over a stretch of reports.
    struct LevelTally {
        std::uint64_t judged = 0;
        std::uint64_t off = 0;
        double spread = 0; // Σ (residual / quarter period)² of those judged
        std::uint64_t halfPolls = 0;
        std::uint64_t shorts = 0; // intervals of at most ShortSlots periods
    };
    struct Tally {
        std::array<LevelTally, Levels> level{};
        std::uint64_t intervals = 0;
        std::int64_t startUs = 0;
        std::int64_t endUs = 0;

        Tally& operator+=(const Tally& later);
    };
    struct Tracker {
        double anchorUs = 0;    // the lattice point of the last report
        std::uint32_t seen = 0; // reports since a restart, up to Warmup
    };
    // A recent report, for placing a boundary between segments.
    struct Stamp {
        std::int64_t endUs = 0;
        std::uint32_t intervalUs = 0;
        std::uint8_t off = 0; // bit j: off the lattice of PollingPeriodsUs[j]
    };

    void restart(std::int64_t atUs);
    void closeBlock();

    static std::size_t LatticeOf(const Tally& tally);
    static bool Splits(const Tally& earlier, const Tally& later);
    static GridSegment SegmentOf(const Tally& tally);
    static void Append(std::vector<GridSegment>& segments, const GridSegment& segment);
    // earlier and later with the boundary between them moved from report
    // `first` to where the longer lattice stops holding.
    std::pair<Tally, Tally> placeBoundary(Tally earlier, Tally later, std::uint64_t first) const;
    void move(std::uint64_t from, std::uint64_t to, Tally& source, Tally& target) const;
    const Stamp& stamp(std::uint64_t index) const { return ring_[index % RingIntervals]; }

    std::vector<GridSegment> closed_;
    Tally settled_; // the current segment, up to its run
    Tally run_;     // the blocks since that disagree with it
    Tally block_;
    std::uint64_t settledFirst_ = 0; // index of the first report of each
    std::uint64_t runFirst_ = 0;
    std::uint64_t blockFirst_ = 0;
    std::uint32_t runBlocks_ = 0;
    std::uint64_t reports_ = 0;
    std::int64_t lastEndUs_ = 0;
    std::array<Tracker, Levels> trackers_{};
    std::array<Stamp, RingIntervals> ring_{};
};

} // namespace analysis
