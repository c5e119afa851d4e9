/*
 * Feeds each motion report into one shared time column, five value columns and the density keys of
 * the intervals and the velocity, so that index i means the same point in each of them. Rate and
 * velocity use trailing windows kept as start indices into the time column, with running sums of
 * dx and dy for the velocity. At capacity, dropOldestChunk removes one chunk from every column and
 * index together and moves the window starts down by PlotChunkSize.
 */
#include "analysis/plot_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

// Capacities below two chunks are raised to two chunks.
PlotSeries::PlotSeries(std::size_t capacity) : capacity_(std::max(capacity, 2 * PlotChunkSize)) {}

void PlotSeries::add(const capture::Report& report) {
    // A loss flag counts even on a report without motion, so the next point's interval is NaN.
    if (report.flags & capture::flag::AfterLoss) {
        lossSincePoint_ = true;
        lossEndUs_ = std::max(lossEndUs_, report.timeUs);
    }
    if (!report.moved())
        return;
    const std::int64_t timeUs = report.timeUs;
    // The reduction needs sorted times: a report from before the last one (a
    // clock step, a damaged recording) is left out of the plots.
    if (size() > 0 && timeUs < lastUs())
        return;
    // Dropping before the append keeps size() at or below the capacity.
    if (size() == capacity_)
        dropOldestChunk();
    constexpr float Unknown = std::numeric_limits<float>::quiet_NaN();
    const float intervalUs = size() == 0 || lossSincePoint_ ? Unknown : float(timeUs - lastUs());
    lossSincePoint_ = false;
    timesUs_.append(timeUs);
    const std::size_t i = size() - 1;
    auto& x = columns_[std::size_t(SeriesKind::CountsX)];
    auto& y = columns_[std::size_t(SeriesKind::CountsY)];
    x.append(float(report.dx));
    y.append(float(report.dy));
    columns_[std::size_t(SeriesKind::IntervalUs)].append(intervalUs);
    intervalKeys_.append(intervalUs);

    // The current point is inside its own window, so the count includes it. Example: 800 points
    // within 100 ms give 800 * 1e6 / 100,000 = 8000 Hz.
    while (timesUs_[rateStart_] <= timeUs - RateWindowUs)
        ++rateStart_;
    const double rate = double(i - rateStart_ + 1) * 1e6 / double(RateWindowUs);
    columns_[std::size_t(SeriesKind::RateHz)].append(
        timeUs - RateWindowUs < lossEndUs_ ? Unknown : float(rate));

    velocityX_ += report.dx;
    velocityY_ += report.dy;
    // Points leaving the window are taken back out of the sums, using the dx and dy stored in the
    // count columns.
    while (timesUs_[velocityStart_] <= timeUs - VelocityWindowUs) {
        velocityX_ -= x[velocityStart_];
        velocityY_ -= y[velocityStart_];
        ++velocityStart_;
    }
    const double velocity = std::hypot(velocityX_, velocityY_) * 1e6 / double(VelocityWindowUs);
    // NaN while the window still reaches back before the last loss.
    const float shownVelocity = timeUs - VelocityWindowUs < lossEndUs_ ? Unknown : float(velocity);
    columns_[std::size_t(SeriesKind::Velocity)].append(shownVelocity);
    velocityKeys_.append(shownVelocity);
}

void PlotSeries::dropOldestChunk() {
    // The windows start no earlier than the first point kept.
    const auto& x = columns_[std::size_t(SeriesKind::CountsX)];
    const auto& y = columns_[std::size_t(SeriesKind::CountsY)];
    // Points of the dropped chunk still inside the velocity window are taken out of the sums now,
    // while their values can still be read.
    for (; velocityStart_ < PlotChunkSize; ++velocityStart_) {
        velocityX_ -= x[velocityStart_];
        velocityY_ -= y[velocityStart_];
    }
    // The rate window's start is moved to the first point kept.
    rateStart_ = std::max(rateStart_, PlotChunkSize);
    rateStart_ -= PlotChunkSize;
    velocityStart_ -= PlotChunkSize;
    timesUs_.dropOldestChunk();
    for (MinMaxColumn& column : columns_)
        column.dropOldestChunk();
    intervalKeys_.dropOldestChunk();
    velocityKeys_.dropOldestChunk();
    dropped_ += PlotChunkSize;
}

Density PlotSeries::density(SeriesKind kind, std::int64_t fromUs, std::int64_t toUs, int columns,
                            const DensityAxis& axis) const {
    static const DensityIndex none;
    // For other kinds an empty index makes n zero in ReduceToDensity, so every column counts
    // nothing.
    const DensityIndex& keys = kind == SeriesKind::IntervalUs ? intervalKeys_
                               : kind == SeriesKind::Velocity ? velocityKeys_
                                                              : none;
    return ReduceToDensity(timesUs_, column(kind), keys, fromUs, toUs, columns, axis);
}

std::size_t PlotSeries::bytesHeld() const {
    std::size_t bytes = timesUs_.bytesHeld();
    for (const MinMaxColumn& column : columns_)
        bytes += column.bytesHeld();
    return bytes + intervalKeys_.bytesHeld() + velocityKeys_.bytesHeld();
}

void PlotSeries::clear() {
    timesUs_.clear();
    for (MinMaxColumn& column : columns_)
        column.clear();
    intervalKeys_.clear();
    velocityKeys_.clear();
    rateStart_ = velocityStart_ = 0;
    velocityX_ = velocityY_ = 0;
    dropped_ = 0;
    lossSincePoint_ = false;
    // NoLoss lies before any report's time, so no window is held back by it.
    lossEndUs_ = NoLoss;
}

} // namespace analysis
