#pragma once

#include "analysis/plot_series.h"

#include <cstdint>
#include <vector>

namespace analysis {

struct PathPoint {
    double x = 0;
    double y = 0;
};

// Where the counts of a source lead: the sums of dx and dy of its motion
// reports with times in [fromUs, toUs), from (0, 0) before the first, the
// sensor's own path before any acceleration. A pass finds how far the path
// reaches; a second keeps a point only where the path has moved more than
// 1/resolution of that reach (in x or y) since the point kept before, and
// always the last: a path across `resolution` pixels shows every turn, in
// as many points as it needs, however many reports it took.
std::vector<PathPoint> CountPath(const PlotSeries& series, std::int64_t fromUs, std::int64_t toUs,
                                 int resolution);

} // namespace analysis
