/*
 * Sums a source's counts into a path and thins it to points a chosen step apart.
 */
#include "analysis/count_path.h"

#include <algorithm>
#include <cmath>

namespace analysis {

std::vector<PathPoint> CountPath(const PlotSeries& series, std::int64_t fromUs, std::int64_t toUs,
                                 int resolution) {
    std::vector<PathPoint> path;
    if (fromUs >= toUs)
        return path;
    const TimeColumn& times = series.timesUs();
    const std::size_t begin = times.lowerBound(0, series.size(), fromUs);
    const std::size_t end = times.lowerBound(begin, series.size(), toUs);
    const MinMaxColumn& dx = series.column(SeriesKind::CountsX);
    const MinMaxColumn& dy = series.column(SeriesKind::CountsY);
    // low and high start at (0, 0), so the reach includes the path's start.
    PathPoint at;
    PathPoint low;
    PathPoint high;
    for (std::size_t i = begin; i < end; ++i) {
        at.x += dx[i];
        at.y += dy[i];
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    // The step is the larger reach over resolution, with at least 1 in the divisor: a reach of
    // 1,000 counts at resolution 500 keeps a point after a move of over 2 counts.
    const double step = std::max(high.x - low.x, high.y - low.y) / double(std::max(1, resolution));
    at = {};
    path.push_back(at);
    for (std::size_t i = begin; i < end; ++i) {
        at.x += dx[i];
        at.y += dy[i];
        const PathPoint& kept = path.back();
        if (std::abs(at.x - kept.x) > step || std::abs(at.y - kept.y) > step || i + 1 == end)
            path.push_back(at);
    }
    return path;
}

} // namespace analysis
