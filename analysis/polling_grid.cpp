#include "analysis/polling_grid.h"

#include <algorithm>

namespace analysis {

namespace {

constexpr std::size_t Finest = PollingPeriodsUs.size() - 1;

// The step each report is placed in: half a period, or the whole period at
// the shortest one.
constexpr std::array<double, PollingPeriodsUs.size()> Steps = [] {
    std::array<double, PollingPeriodsUs.size()> step{};
    for (std::size_t j = 0; j < step.size(); ++j)
        step[j] = j == Finest ? PollingPeriodsUs[j] : PollingPeriodsUs[j] / 2.0;
    return step;
}();

constexpr std::array<double, PollingPeriodsUs.size()> InverseSteps = [] {
    std::array<double, PollingPeriodsUs.size()> inverse{};
    for (std::size_t j = 0; j < inverse.size(); ++j)
        inverse[j] = 1 / Steps[j];
    return inverse;
}();

// 1 / the largest residual, half a step.
constexpr std::array<double, PollingPeriodsUs.size()> InverseReach = [] {
    std::array<double, PollingPeriodsUs.size()> inverse{};
    for (std::size_t j = 0; j < inverse.size(); ++j)
        inverse[j] = 2 / Steps[j];
    return inverse;
}();

// 2 at the shortest period, whose step is the whole period.
constexpr std::array<std::int64_t, PollingPeriodsUs.size()> HalfStepsPerStep = [] {
    std::array<std::int64_t, PollingPeriodsUs.size()> half{};
    for (std::size_t j = 0; j < half.size(); ++j)
        half[j] = j == Finest ? 2 : 1;
    return half;
}();

// By reports seen since a restart: a settling tracker averages its first
// reports evenly, then follows.
constexpr std::array<double, PollingGrid::Warmup + 1> Gains = [] {
    std::array<double, PollingGrid::Warmup + 1> gain{};
    for (std::size_t seen = 0; seen < gain.size(); ++seen)
        gain[seen] = std::max(PollingGrid::TrackingGain, 1.0 / double(seen + 1));
    return gain;
}();

// The half-periods an interval spans, from its length alone.
std::int64_t HalfSteps(std::uint32_t intervalUs, std::size_t j) {
    return std::int64_t(double(intervalUs) * InverseSteps[j] + 0.5) * HalfStepsPerStep[j];
}

double Coherence(std::uint64_t judged, double spread) {
    return 1 - 3 * spread / double(judged);
}

} // namespace

PollingGrid::Tally& PollingGrid::Tally::operator+=(const Tally& later) {
    if (later.intervals == 0)
        return *this;
    if (intervals == 0)
        startUs = later.startUs;
    endUs = later.endUs;
    intervals += later.intervals;
    for (std::size_t j = 0; j < Levels; ++j) {
        LevelTally& mine = level[j];
        const LevelTally& theirs = later.level[j];
        mine.judged += theirs.judged;
        mine.off += theirs.off;
        mine.spread += theirs.spread;
        mine.halfPolls += theirs.halfPolls;
        mine.shorts += theirs.shorts;
    }
    return *this;
}

void PollingGrid::restart(std::int64_t atUs) {
    for (Tracker& tracker : trackers_)
        tracker = {double(atUs), 1};
}

void PollingGrid::add(std::int64_t endUs, std::uint32_t intervalUs) {
    const std::int64_t startUs = endUs - std::int64_t(intervalUs);
    if (reports_ == 0 || startUs != lastEndUs_)
        restart(startUs);
    lastEndUs_ = endUs;
    if (block_.intervals == 0) {
        block_.startUs = endUs;
        blockFirst_ = reports_;
    }
    block_.endUs = endUs;
    ++block_.intervals;

    // Branch-free but for the rare restart: the seven periods cost about as
    // much as the rest of a report's statistics.
    const double reportUs = double(endUs);
    std::uint8_t offBits = 0;
    for (std::size_t j = 0; j < Levels; ++j) {
        Tracker& tracker = trackers_[j];
        LevelTally& tally = block_.level[j];
        const double sinceUs = reportUs - tracker.anchorUs;
        const double placed = sinceUs * InverseSteps[j];
        const auto steps = std::int64_t(placed + 0.5) - std::int64_t(placed < -0.5);
        const double residualUs = sinceUs - double(steps) * Steps[j];
        const std::int64_t halfSteps = steps * HalfStepsPerStep[j];

        const bool judged = tracker.seen == Warmup;
        const bool off = judged & (((halfSteps & 1) != 0) | (halfSteps <= 0));
        const double reach = residualUs * InverseReach[j];
        tally.judged += judged;
        tally.off += off;
        tally.spread += judged ? reach * reach : 0.0;
        offBits |= std::uint8_t(off << j);

        tracker.anchorUs += double(steps) * Steps[j] + Gains[tracker.seen] * residualUs;
        tracker.seen = std::min(tracker.seen + 1, Warmup);
        tally.halfPolls += std::uint64_t(std::max<std::int64_t>(halfSteps, 1));
        tally.shorts += halfSteps <= 2 * std::int64_t(ShortSlots);
        // Over a long interval the frame clock may have drifted from the
        // report clock by more than the residuals judged.
        if (halfSteps > 2 * std::int64_t(ResyncSlots))
            tracker = {reportUs, 1};
    }
    ring_[reports_ % RingIntervals] = {endUs, intervalUs, offBits};
    ++reports_;
    if (block_.intervals == BlockIntervals)
        closeBlock();
}

std::size_t PollingGrid::LatticeOf(const Tally& tally) {
    for (std::size_t j = 0; j < Levels; ++j) {
        const LevelTally& l = tally.level[j];
        if (l.judged >= MinIntervals && Coherence(l.judged, l.spread) >= MinCoherence &&
            double(l.off) <= OffShare * double(l.judged) + OffSlack)
            return j;
    }
    return Levels;
}

bool PollingGrid::Splits(const Tally& earlier, const Tally& later) {
    const std::size_t a = LatticeOf(earlier);
    const std::size_t b = LatticeOf(later);
    if (a == b)
        return false;
    // The longer of the two lattices is where they differ.
    const std::size_t j = std::min(a, b);
    const LevelTally& holds = (a == j ? earlier : later).level[j];
    const LevelTally& breaks = (a == j ? later : earlier).level[j];
    if (breaks.judged < MinIntervals)
        return false;
    // A stretch of reports that merely blurs the lattice a little (the odd
    // run of long delays) is not taken for a lost lattice.
    const double offRate = Coherence(breaks.judged, breaks.spread) < BreakCoherence
                               ? 1.0
                               : double(breaks.off) / double(breaks.judged);
    return double(holds.judged) * offRate >= SplitEvidence + OffRatio * double(holds.off);
}

void PollingGrid::move(std::uint64_t from, std::uint64_t to, Tally& source, Tally& target) const {
    // The polls of a report moved across a boundary are counted from its
    // interval: its phase was judged on the lattice of the other side.
    for (std::uint64_t i = from; i < to; ++i) {
        const std::uint32_t intervalUs = stamp(i).intervalUs;
        --source.intervals;
        ++target.intervals;
        for (std::size_t j = 0; j < Levels; ++j) {
            const std::int64_t halfSteps = HalfSteps(intervalUs, j);
            const auto halfPolls = std::uint64_t(std::max<std::int64_t>(halfSteps, 1));
            const bool isShort = halfSteps <= 2 * std::int64_t(ShortSlots);
            source.level[j].halfPolls -= halfPolls;
            target.level[j].halfPolls += halfPolls;
            source.level[j].shorts -= isShort;
            target.level[j].shorts += isShort;
        }
    }
}

std::pair<PollingGrid::Tally, PollingGrid::Tally>
PollingGrid::placeBoundary(Tally earlier, Tally later, std::uint64_t first) const {
    const std::size_t a = LatticeOf(earlier);
    const std::size_t j = std::min(a, LatticeOf(later));
    const auto offAt = [&](std::uint64_t i) { return (stamp(i).off >> j & 1) != 0; };
    // The boundary stays among the reports kept, with a report on either side.
    const std::uint64_t oldest =
        std::max(settledFirst_ + 1, reports_ > RingIntervals ? reports_ - RingIntervals : 0);
    if (first < oldest)
        return {earlier, later};
    std::uint64_t boundary = first;
    if (a != j) {
        // Slowed down: the later lattice holds from after the last report off it.
        while (boundary > oldest && !offAt(boundary - 1))
            --boundary;
    } else {
        // Sped up: from the first report off the earlier lattice, taking in
        // the reports off it just before.
        constexpr std::uint64_t CloseReports = 8;
        while (boundary < reports_ && !offAt(boundary))
            ++boundary;
        for (std::uint64_t i = boundary; i > oldest && i + CloseReports > boundary; --i)
            if (offAt(i - 1))
                boundary = i - 1;
    }
    if (boundary < oldest || boundary >= reports_)
        return {earlier, later};
    if (boundary < first)
        move(boundary, first, earlier, later);
    else
        move(first, boundary, later, earlier);
    earlier.endUs = stamp(boundary - 1).endUs;
    later.startUs = stamp(boundary).endUs;
    return {earlier, later};
}

void PollingGrid::closeBlock() {
    const Tally block = std::exchange(block_, Tally());
    if (settled_.intervals == 0) {
        settled_ = block;
        settledFirst_ = blockFirst_;
        return;
    }
    const std::size_t settled = LatticeOf(settled_);
    if (runBlocks_ == 0 && LatticeOf(block) == settled) {
        settled_ += block;
        return;
    }
    if (runBlocks_++ == 0)
        runFirst_ = blockFirst_;
    run_ += block;
    if (LatticeOf(run_) == settled || LatticeOf(block) == settled ||
        (run_.intervals > settled_.intervals && !Splits(settled_, run_))) {
        settled_ += std::exchange(run_, Tally());
        runBlocks_ = 0;
    } else if (runBlocks_ >= MinRunBlocks && Splits(settled_, run_)) {
        auto [earlier, later] = placeBoundary(settled_, run_, runFirst_);
        Append(closed_, SegmentOf(earlier));
        settledFirst_ += earlier.intervals;
        settled_ = later;
        run_ = Tally();
        runBlocks_ = 0;
    }
}

GridSegment PollingGrid::SegmentOf(const Tally& tally) {
    GridSegment segment;
    segment.startUs = tally.startUs;
    segment.endUs = tally.endUs;
    segment.intervals = tally.intervals;
    const std::size_t j = LatticeOf(tally);
    if (j < Levels && double(tally.level[j].shorts) >= ShortShare * double(tally.intervals)) {
        segment.periodUs = PollingPeriodsUs[j];
        segment.polls = (tally.level[j].halfPolls + 1) / 2;
    }
    return segment;
}

void PollingGrid::Append(std::vector<GridSegment>& segments, const GridSegment& segment) {
    if (!segments.empty() && segments.back().periodUs == segment.periodUs) {
        GridSegment& last = segments.back();
        last.endUs = segment.endUs;
        last.intervals += segment.intervals;
        last.polls += segment.polls;
        return;
    }
    segments.push_back(segment);
}

GridResult PollingGrid::result() const {
    GridResult result;
    result.segments = closed_;
    Tally pending = run_;
    pending += block_;
    const std::uint64_t pendingFirst = runBlocks_ ? runFirst_ : blockFirst_;
    // As much evidence for a switch as add() asks for, so that the live
    // display does not show a switch that the next block takes back.
    if (settled_.intervals > 0 && pending.intervals >= MinRunBlocks * BlockIntervals &&
        Splits(settled_, pending)) {
        const auto [earlier, later] = placeBoundary(settled_, pending, pendingFirst);
        Append(result.segments, SegmentOf(earlier));
        Append(result.segments, SegmentOf(later));
    } else {
        Tally whole = settled_;
        whole += pending;
        if (whole.intervals >= MinIntervals)
            Append(result.segments, SegmentOf(whole));
    }

    // The dominant period: the one with the most motion reports.
    std::array<std::uint64_t, Levels> intervals{};
    std::array<std::uint64_t, Levels> polls{};
    for (const GridSegment& segment : result.segments)
        for (std::size_t j = 0; j < Levels; ++j)
            if (segment.periodUs == PollingPeriodsUs[j]) {
                intervals[j] += segment.intervals;
                polls[j] += segment.polls;
            }
    std::size_t best = Levels;
    for (std::size_t j = 0; j < Levels; ++j)
        if (intervals[j] > 0 && (best == Levels || intervals[j] > intervals[best]))
            best = j;
    if (best < Levels) {
        result.periodUs = PollingPeriodsUs[best];
        result.slotUse = double(intervals[best]) / double(polls[best]);
    }
    return result;
}

} // namespace analysis
