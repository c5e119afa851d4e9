#pragma once

#include "analysis/plot_reduction.h"
#include "capture/report.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// The series a source's plots draw, one point per motion report.
enum class SeriesKind {
    IntervalUs, // time since the previous motion report (NaN for the first)
    RateHz,     // motion reports in the last RateWindowUs, a second
    CountsX,    // dx of the report
    CountsY,    // dy of the report
    Velocity,   // |(sum dx, sum dy)| over the last VelocityWindowUs, counts a second
};
inline constexpr std::size_t SeriesKindCount = 5;

// Every plot series of one source, fed motion reports in time order (other
// reports, and a motion report from before the previous one, are passed
// over), O(1) amortised each, sharing one time column.
// About 29 bytes a motion report (10,000,000 reports: 290 MB).
// A pause leaves its long interval in IntervalUs, and the rate and velocity
// windows empty out across it, as they would on a stopwatch.
class PlotSeries {
public:
    static constexpr std::int64_t RateWindowUs = 100'000;
    static constexpr std::int64_t VelocityWindowUs = 20'000;

    void add(const capture::Report& report);
    void add(std::span<const capture::Report> reports) {
        for (const capture::Report& report : reports)
            add(report);
    }
    void reserve(std::size_t motionReports);

    std::size_t size() const { return timesUs_.size(); }
    std::span<const std::int64_t> timesUs() const { return timesUs_; }
    const MinMaxColumn& column(SeriesKind kind) const { return columns_[std::size_t(kind)]; }

    // The time range the series covers: first and last point (0, 0 when empty).
    std::int64_t firstUs() const { return timesUs_.empty() ? 0 : timesUs_.front(); }
    std::int64_t lastUs() const { return timesUs_.empty() ? 0 : timesUs_.back(); }

    // Per pixel column min, max, first and last of one series in
    // [fromUs, toUs): what a plot of `columns` pixels draws.
    Reduction reduce(SeriesKind kind, std::int64_t fromUs, std::int64_t toUs, int columns) const {
        return ReduceToColumns(timesUs_, column(kind), fromUs, toUs, columns);
    }

    std::size_t bytesHeld() const;
    void clear();

private:
    std::vector<std::int64_t> timesUs_;
    std::array<MinMaxColumn, SeriesKindCount> columns_;
    // The oldest report still inside each trailing window, and the sums over
    // the velocity window.
    std::size_t rateStart_ = 0;
    std::size_t velocityStart_ = 0;
    double velocityX_ = 0;
    double velocityY_ = 0;
};

} // namespace analysis
