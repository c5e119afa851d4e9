#include "analysis/polling_grid.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// 1/k for the weights, so that an interval costs no division.
constexpr std::array<double, PollingGrid::MaxSlots + 1> InverseSlots = [] {
    std::array<double, PollingGrid::MaxSlots + 1> inverse{};
    inverse[0] = 1;
    for (std::size_t k = 1; k < inverse.size(); ++k)
        inverse[k] = 1.0 / double(k);
    return inverse;
}();

// Each period in units of the shortest one, inverted.
constexpr std::array<double, PollingPeriodsUs.size()> InverseSteps = [] {
    std::array<double, PollingPeriodsUs.size()> inverse{};
    for (std::size_t j = 0; j < inverse.size(); ++j)
        inverse[j] = double(PollingPeriodsUs.back()) / double(PollingPeriodsUs[j]);
    return inverse;
}();

// Tolerance(P) / P for each period.
constexpr std::array<double, PollingPeriodsUs.size()> Tolerances = [] {
    std::array<double, PollingPeriodsUs.size()> share{};
    for (std::size_t j = 0; j < share.size(); ++j) {
        const double period = PollingPeriodsUs[j];
        share[j] =
            std::min(PollingGrid::MaxTolerance,
                     PollingGrid::RelativeTolerance + PollingGrid::AbsoluteToleranceUs / period);
    }
    return share;
}();

} // namespace

void PollingGrid::add(std::int64_t endUs, std::uint32_t intervalUs) {
    if (open_.intervals == 0)
        open_.startUs = endUs;
    open_.endUs = endUs;
    ++open_.intervals;
    const double steps = double(intervalUs) / double(PollingPeriodsUs.back());
    for (std::size_t j = 0; j < PollingPeriodsUs.size(); ++j) {
        Tally& tally = open_.tally[j];
        const double ratio = steps * InverseSteps[j];
        const auto k = std::uint64_t(ratio + 0.5);
        tally.polls += k == 0 ? 1 : k;
        if (k > MaxSlots)
            continue;
        const double weight = InverseSlots[k];
        tally.weight += weight;
        ++tally.counted;
        if (k != 0 && std::abs(ratio - double(k)) <= Tolerances[j]) {
            tally.fitWeight += weight;
            ++tally.fitting;
            tally.shortFits += k <= ShortSlots;
        }
    }
    if (open_.intervals == SegmentIntervals) {
        Append(closed_, decide(open_));
        open_ = Open();
    }
}

GridSegment PollingGrid::decide(const Open& open) const {
    GridSegment segment;
    segment.startUs = open.startUs;
    segment.endUs = open.endUs;
    segment.intervals = open.intervals;
    // Longest period first: every divisor of the true period fits as well.
    for (std::size_t j = 0; j < PollingPeriodsUs.size(); ++j) {
        const Tally& t = open.tally[j];
        const bool explains = t.counted >= MinIntervals && t.fitWeight >= FitShare * t.weight &&
                              double(t.shortFits) >= ShortShare * double(t.counted);
        if (explains) {
            segment.periodUs = PollingPeriodsUs[j];
            segment.polls = t.polls;
            break;
        }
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
    if (open_.intervals >= MinIntervals)
        Append(result.segments, decide(open_));

    // The dominant period: the one with the most motion reports.
    std::array<std::uint64_t, PollingPeriodsUs.size()> intervals{};
    std::array<std::uint64_t, PollingPeriodsUs.size()> polls{};
    for (const GridSegment& segment : result.segments)
        for (std::size_t j = 0; j < PollingPeriodsUs.size(); ++j)
            if (segment.periodUs == PollingPeriodsUs[j]) {
                intervals[j] += segment.intervals;
                polls[j] += segment.polls;
            }
    std::size_t best = PollingPeriodsUs.size();
    for (std::size_t j = 0; j < PollingPeriodsUs.size(); ++j)
        if (intervals[j] > 0 && (best == PollingPeriodsUs.size() || intervals[j] > intervals[best]))
            best = j;
    if (best < PollingPeriodsUs.size()) {
        result.periodUs = PollingPeriodsUs[best];
        result.slotUse = double(intervals[best]) / double(polls[best]);
    }
    return result;
}

} // namespace analysis
