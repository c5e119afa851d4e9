#include "analysis/plot_series.h"

#include <cmath>
#include <limits>

namespace analysis {

void PlotSeries::add(const capture::Report& report) {
    if (!report.moved())
        return;
    const std::int64_t t = report.timeUs;
    // The reduction needs sorted times: a report from before the last one (a
    // clock step, a damaged recording) is left out of the plots.
    if (!timesUs_.empty() && t < timesUs_.back())
        return;
    const float interval =
        timesUs_.empty() ? std::numeric_limits<float>::quiet_NaN() : float(t - timesUs_.back());
    timesUs_.push_back(t);
    const std::size_t i = timesUs_.size() - 1;
    auto& x = columns_[std::size_t(SeriesKind::CountsX)];
    auto& y = columns_[std::size_t(SeriesKind::CountsY)];
    x.append(float(report.dx));
    y.append(float(report.dy));
    columns_[std::size_t(SeriesKind::IntervalUs)].append(interval);

    while (timesUs_[rateStart_] <= t - RateWindowUs)
        ++rateStart_;
    const double rate = double(i - rateStart_ + 1) * 1e6 / double(RateWindowUs);
    columns_[std::size_t(SeriesKind::RateHz)].append(float(rate));

    velocityX_ += report.dx;
    velocityY_ += report.dy;
    while (timesUs_[velocityStart_] <= t - VelocityWindowUs) {
        velocityX_ -= x[velocityStart_];
        velocityY_ -= y[velocityStart_];
        ++velocityStart_;
    }
    const double velocity = std::hypot(velocityX_, velocityY_) * 1e6 / double(VelocityWindowUs);
    columns_[std::size_t(SeriesKind::Velocity)].append(float(velocity));
}

void PlotSeries::reserve(std::size_t motionReports) {
    timesUs_.reserve(motionReports);
    for (MinMaxColumn& column : columns_)
        column.reserve(motionReports);
}

std::size_t PlotSeries::bytesHeld() const {
    std::size_t bytes = timesUs_.capacity() * sizeof(std::int64_t);
    for (const MinMaxColumn& column : columns_)
        bytes += column.bytesHeld();
    return bytes;
}

void PlotSeries::clear() {
    timesUs_.clear();
    for (MinMaxColumn& column : columns_)
        column.clear();
    rateStart_ = velocityStart_ = 0;
    velocityX_ = velocityY_ = 0;
}

} // namespace analysis
