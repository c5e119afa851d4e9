/*
 * Tallies reports that moved at rest: their number, absolute counts summed per axis, and the
 * largest single count.
 */
#include "analysis/rest_noise.h"

#include <algorithm>
#include <cstdlib>

namespace analysis {

void RestNoise::add(const capture::Report& report) {
    if (!report.moved())
        return;
    ++motionReports;
    countsX += std::abs(report.dx);
    countsY += std::abs(report.dy);
    largest = std::max({largest, std::abs(report.dx), std::abs(report.dy)});
}

} // namespace analysis
