/*
 * Turns reports into per-pass count sums, measures each pass's axis, resolution and crookedness,
 * and summarises the passes of one axis.
 */
#include "analysis/cpi_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

void PassCounts::add(const capture::Report& report) {
    // Losses are taken before the motion test, so a loss on a still report still counts.
    losses += report.losses;
    if (!report.moved())
        return;
    if (reports == 0)
        startUs = report.timeUs;
    endUs = report.timeUs;
    x += report.dx;
    y += report.dy;
    ++reports;
}

Pass MeasurePass(const PassCounts& counts, double travelInches, std::optional<Axis> axis) {
    Pass pass;
    pass.countsX = counts.x;
    pass.countsY = counts.y;
    const std::int64_t ax = std::llabs(counts.x);
    const std::int64_t ay = std::llabs(counts.y);
    // Without a forced axis, ties go to X.
    pass.axis = axis ? *axis : ay > ax ? Axis::Y : Axis::X;
    pass.along = pass.axis == Axis::X ? ax : ay;
    pass.across = pass.axis == Axis::X ? ay : ax;
    if (travelInches > 0)
        pass.cpi = double(pass.along) / travelInches;
    if (pass.along > 0)
        pass.acrossShare = double(pass.across) / double(pass.along);
    // E.g. 4,000 counts along with 1,500 across is a share of 0.375, over 0.35, so diagonal; over
    // a 4 in travel the pass reads 1,000 CPI.
    pass.diagonal = double(pass.across) > MaxAcrossShare * double(pass.along);
    pass.losses = counts.losses;
    return pass;
}

long RoundedCpi(double cpi) {
    return std::lround(cpi);
}

void PassSplitter::add(const capture::Report& report) {
    if (!report.moved()) {
        if (report.losses > 0 && !passes_.empty())
            passes_.back().losses += report.losses;
        pendingLosses_ += report.losses;
        return;
    }
    // A time that went back gives a negative gap, never over PassPauseUs, so the pass continues.
    if (passes_.empty() || report.timeUs - lastMotionUs_ > PassPauseUs) {
        // A report that starts a new pass also puts its own losses on the pass before; add() then
        // counts them in the new one too.
        if (!passes_.empty())
            passes_.back().losses += report.losses;
        passes_.emplace_back();
        passes_.back().losses = pendingLosses_;
    }
    pendingLosses_ = 0;
    passes_.back().add(report);
    lastMotionUs_ = report.timeUs;
}

CpiSummary SummarizeCpi(std::span<const double> cpis, double advertised) {
    CpiSummary s;
    s.passes = cpis.size();
    if (cpis.empty())
        return s;
    double sum = 0;
    s.min = s.max = cpis.front();
    for (const double c : cpis) {
        sum += c;
        s.min = std::min(s.min, c);
        s.max = std::max(s.max, c);
    }
    s.mean = sum / double(cpis.size());
    if (cpis.size() >= 2) {
        double squares = 0;
        for (const double c : cpis)
            squares += (c - s.mean) * (c - s.mean);
        // Guarded to two passes or more, since the divisor n - 1 would be 0 for one.
        s.stddev = std::sqrt(squares / double(cpis.size() - 1));
    }
    if (advertised > 0)
        s.deviationPercent = (s.mean - advertised) / advertised * 100;
    return s;
}

CpiSummary SummarizeCpi(std::span<const Pass> passes, Axis axis, double advertised) {
    std::vector<double> cpis;
    std::size_t leftOut = 0;
    for (const Pass& p : passes) {
        // Passes of the other axis are neither averaged nor counted as left out.
        if (p.axis != axis)
            continue;
        if (p.averaged())
            cpis.push_back(p.cpi);
        else
            ++leftOut;
    }
    CpiSummary s = SummarizeCpi(cpis, advertised);
    s.leftOut = leftOut;
    return s;
}

} // namespace analysis
