#pragma once

#include "analysis/plot_density.h"
#include "analysis/plot_reduction.h"
#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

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
// over), O(1) each, sharing one time column.
// About 33 bytes a motion report (29 for the columns, the rest for the keys
// of the intervals and velocity, more the more they vary), in fixed chunks
// of PlotChunkSize points: an add never moves what is stored. Past the
// capacity the oldest chunk of points is dropped (the same policy as capture::ReportLog and
// measure::RateLog): measuring goes on for as long as the program runs while
// memory stays bounded. The default, 100,000,000 points (3.5 hours at
// 8000 Hz, as many as the report log keeps), holds about 3.3 GB.
// A pause leaves its long interval in IntervalUs, and the rate and velocity
// windows empty out across it, as they would on a stopwatch. A loss of the
// kernel's (flag::AfterLoss) is no pause: the mouse went on reporting, only
// the reports are gone. So no interval ends at the report after it (NaN),
// and rate and velocity are NaN until their window has moved past that
// report, rather than dipping as if the hand had slowed; the plots leave a
// gap there. The windows
// never reach back past the oldest point held: a drop changes no value unless
// a window held more than a chunk of points (over 160,000 reports a second).
class PlotSeries {
public:
    static constexpr std::int64_t RateWindowUs = 100'000;
    static constexpr std::int64_t VelocityWindowUs = 20'000;
    static constexpr std::size_t DefaultCapacity = 100'000'000;

    // A capacity below two chunks counts as two chunks, so that a drop always
    // leaves the newest points.
    explicit PlotSeries(std::size_t capacity = DefaultCapacity);

    void add(const capture::Report& report);
    void add(std::span<const capture::Report> reports) {
        for (const capture::Report& report : reports)
            add(report);
    }

    // Point 0 is the oldest point held.
    std::size_t size() const { return timesUs_.size(); }
    const TimeColumn& timesUs() const { return timesUs_; }
    const MinMaxColumn& column(SeriesKind kind) const { return columns_[std::size_t(kind)]; }

    std::size_t capacity() const { return capacity_; }
    // Points dropped at the old end, a multiple of PlotChunkSize: point i
    // was added as number i + dropped(), counting from 0.
    std::uint64_t dropped() const { return dropped_; }

    // The time range the series holds: first and last point (0, 0 when empty).
    std::int64_t firstUs() const { return size() == 0 ? 0 : timesUs_[0]; }
    std::int64_t lastUs() const { return size() == 0 ? 0 : timesUs_[size() - 1]; }

    // Per pixel column min, max, first and last of one series in
    // [fromUs, toUs): what a plot of `columns` pixels draws.
    Reduction reduce(SeriesKind kind, std::int64_t fromUs, std::int64_t toUs, int columns) const {
        return ReduceToColumns(timesUs_, column(kind), fromUs, toUs, columns);
    }

    // How many points of a series lie in each pixel of a plot of [fromUs,
    // toUs) `columns` pixels wide with the value axis `axis`: the density
    // plots of the intervals and the velocity, which keep the keys of their
    // values for it (any other kind gives empty columns).
    Density density(SeriesKind kind, std::int64_t fromUs, std::int64_t toUs, int columns,
                    const DensityAxis& axis) const;

    // Bytes held for the points: chunks, spare chunks and chunk pointers.
    std::size_t bytesHeld() const;
    // Forgets every point; the capacity stays, dropped() starts again at 0.
    void clear();

private:
    void dropOldestChunk();

    TimeColumn timesUs_;
    std::array<MinMaxColumn, SeriesKindCount> columns_;
    // The keys of the intervals and of the velocity.
    DensityIndex intervalKeys_;
    DensityIndex velocityKeys_;
    std::size_t capacity_;
    std::uint64_t dropped_ = 0;
    // The oldest report still inside each trailing window, and the sums over
    // the velocity window.
    std::size_t rateStart_ = 0;
    std::size_t velocityStart_ = 0;
    double velocityX_ = 0;
    double velocityY_ = 0;
    static constexpr std::int64_t NoLoss = std::numeric_limits<std::int64_t>::min();
    // A loss came since the newest point; the time of the newest report
    // after a loss, which no window may reach back across.
    bool lossSincePoint_ = false;
    std::int64_t lossEndUs_ = NoLoss;
};

} // namespace analysis
