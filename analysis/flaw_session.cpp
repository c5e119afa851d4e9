/*
 * Runs one flaw test at a time on the chosen mouse's reports and keeps each test's state until
 * that test is reset. Reports reach take() and from there the running test's analysers. The lag's
 * reports instead wait in two queues, one per mouse. feedLag() empties these in time order into
 * the LagMeter, partly from mergeArrived() while the test runs and wholly from stop().
 */
#include "analysis/flaw_session.h"

#include <utility>

namespace analysis {

void FlawSession::chooseDevice(int deviceId, const capture::DeviceInfo& info) {
    // The same device with the same motion fields and clock changes nothing; anything else ends
    // the test and clears all five.
    if (deviceId == deviceId_ && info.motion == info_.motion && info.clock == info_.clock)
        return;
    deviceId_ = deviceId;
    info_ = info;
    clear();
}

void FlawSession::chooseSecond(int deviceId, const capture::DeviceInfo& info) {
    if (deviceId == secondId_ && info.clock == secondClock_)
        return;
    secondId_ = deviceId;
    secondClock_ = info.clock;
    // A running lag test ends without finish(), and only the lag's state is reset.
    if (running_ == Test::Lag)
        running_.reset();
    reset(Test::Lag);
}

bool FlawSession::sameClock() const {
    return info_.clock != capture::StampClock::Unknown && info_.clock == secondClock_;
}

void FlawSession::start(Test test) {
    // stop() comes first, so the test under way gets its final verdict before the new one starts
    // afresh.
    stop();
    reset(test);
    running_ = test;
}

void FlawSession::stop() {
    // A jitter stroke that is judged when the test stops becomes the shown path.
    if (running_ == Test::Jitter && MotionJitter::Judged(jitterStrokes_.current()))
        shownPath_ = path_;
    if (running_ == Test::Lag) {
        feedLag(true);
        lag_->finish();
    }
    running_.reset();
}

void FlawSession::reset(Test test) {
    started_[std::size_t(test)] = false;
    origins_[std::size_t(test)] = 0;
    switch (test) {
    case Test::Snapping:
        snapping_ = {};
        break;
    case Test::Jitter:
        jitter_ = {};
        jitterStrokes_ = {};
        path_.clear();
        shownPath_.clear();
        break;
    case Test::Clipping:
        clipping_ = Clipping(info_.motion);
        clippingTrace_.clear();
        break;
    case Test::Speed:
        speed_ = {};
        speedTrace_.clear();
        break;
    case Test::Lag:
        lag_ = std::make_unique<LagMeter>();
        for (auto& queue : waiting_)
            queue.clear();
        break;
    }
}

bool FlawSession::addDeviceReports(int deviceId, std::span<const capture::Report> reports) {
    if (!running_ || deviceId == 0 || reports.empty())
        return false;
    const Test test = *running_;
    if (test == Test::Lag) {
        if (deviceId != deviceId_ && deviceId != secondId_)
            return false;
        // Stamps of two clocks, or one device as both mice, cannot be compared; the reports only
        // queue here and are merged later by mergeArrived().
        if (!sameClock() || deviceId_ == secondId_)
            return false;
        auto& queue = waiting_[deviceId == deviceId_ ? 0 : 1];
        queue.insert(queue.end(), reports.begin(), reports.end());
        started_[std::size_t(Test::Lag)] = true;
        return true;
    }
    if (deviceId != deviceId_)
        return false;
    for (const capture::Report& report : reports)
        take(report);
    return true;
}

void FlawSession::take(const capture::Report& report) {
    const auto index = std::size_t(*running_);
    // A test's origin is its first report with motion, not its first report.
    if (!started_[index] && report.moved()) {
        started_[index] = true;
        origins_[index] = report.timeUs;
    }
    switch (*running_) {
    case Test::Snapping:
        snapping_.add(report);
        break;
    case Test::Jitter:
        takeJitter(report);
        break;
    case Test::Clipping:
        clipping_.add(report);
        clippingTrace_.add(report);
        break;
    case Test::Speed:
        speed_.add(report);
        speedTrace_.add(report);
        break;
    case Test::Lag:
        break;
    }
}

void FlawSession::takeJitter(const capture::Report& report) {
    jitter_.add(report);
    const StrokeSplitter::Step step = jitterStrokes_.add(report);
    if (step == StrokeSplitter::Step::Ignored)
        return;
    if (step == StrokeSplitter::Step::Starts) {
        // When a stroke starts, the one just ended is kept as evidence only if it had reports and
        // was judged.
        if (jitterStrokes_.ended().reports > 0 && MotionJitter::Judged(jitterStrokes_.ended()))
            shownPath_ = std::move(path_);
        path_.assign(1, Point{});
    }
    // Past MaxPathPoints the path stops growing while the stroke goes on.
    if (path_.size() < MaxPathPoints)
        path_.push_back({path_.back().x + report.dx, path_.back().y + report.dy});
}

const std::vector<FlawSession::Point>& FlawSession::jitterPath() const {
    return running_ == Test::Jitter && MotionJitter::Judged(jitterStrokes_.current()) ? path_
                                                                                      : shownPath_;
}

void FlawSession::mergeArrived() {
    if (running_ == Test::Lag)
        feedLag(false);
}

void FlawSession::feedLag(bool all) {
    auto& a = waiting_[0];
    auto& b = waiting_[1];
    while (!a.empty() || !b.empty()) {
        int from = 0;
        if (!a.empty() && !b.empty()) {
            // Equal stamps go to the first mouse.
            from = b.front().timeUs < a.front().timeUs ? 1 : 0;
        } else {
            from = a.empty() ? 1 : 0;
            const auto& queue = waiting_[std::size_t(from)];
            // The other mouse is still, or its batch has not come yet.
            if (!all && queue.back().timeUs - queue.front().timeUs < HoldUs)
                return;
        }
        auto& queue = waiting_[std::size_t(from)];
        lag_->add(from == 0 ? Mouse::A : Mouse::B, queue.front());
        queue.pop_front();
    }
}

void FlawSession::clear() {
    // running_ is reset before the resets, so nothing is made final as stop() would.
    running_.reset();
    for (const Test test : {Test::Snapping, Test::Jitter, Test::Clipping, Test::Speed, Test::Lag})
        reset(test);
}

} // namespace analysis
