#include "analysis/latency.h"

#include <algorithm>

namespace analysis {

DeliveryLatency::DeliveryLatency(bool keepLatencies) : latencies_(keepLatencies) {}

void DeliveryLatency::match(std::int64_t windowUs, std::int64_t deviceUs, bool found) {
    const std::int64_t latencyUs = windowUs - deviceUs;
    if (!found || latencyUs > MaxLatencyUs) {
        ++unmatched_;
        return;
    }
    latencies_.add(std::uint32_t(latencyUs));
}

void DeliveryLatency::addDevice(std::int64_t timeUs) {
    push({timeUs, false});
}

void DeliveryLatency::addLoss(std::int64_t timeUs) {
    push({timeUs, true});
}

bool DeliveryLatency::Matchable(const Mark& newest, const Mark* next) {
    return !newest.loss && !(next && next->loss);
}

void DeliveryLatency::push(Mark mark) {
    // Waiting window events older than this mark are now known to have the
    // previous mark as their newest.
    while (!waiting_.empty() && waiting_.front() < mark.timeUs) {
        const bool found = !device_.empty() && Matchable(device_.back(), &mark);
        match(waiting_.front(), found ? device_.back().timeUs : 0, found);
        waiting_.pop_front();
    }
    device_.push_back(mark);
    if (device_.size() > MaxWaiting)
        device_.pop_front();
}

void DeliveryLatency::addWindow(std::int64_t timeUs) {
    if (windowEvents_ > 0 && timeUs - lastWindowUs_ < BunchUs)
        ++bunched_;
    ++windowEvents_;
    lastWindowUs_ = timeUs;
    // Device marks before the newest one at or before this event can match
    // no later window event.
    while (device_.size() >= 2 && device_[1].timeUs <= timeUs)
        device_.pop_front();
    if (device_.empty() || device_.back().timeUs <= timeUs) {
        if (waiting_.size() == MaxWaiting) {
            ++unmatched_;
            waiting_.pop_front();
        }
        waiting_.push_back(timeUs);
        return;
    }
    // device_[1] is later than the event, so it exists whenever the front
    // is at or before it.
    const bool found = device_.front().timeUs <= timeUs && Matchable(device_[0], &device_[1]);
    match(timeUs, found ? device_.front().timeUs : 0, found);
}

void DeliveryLatency::finish() {
    for (const std::int64_t windowUs : waiting_) {
        const bool found = !device_.empty() && Matchable(device_.back(), nullptr);
        match(windowUs, found ? device_.back().timeUs : 0, found);
    }
    waiting_.clear();
}

DeliverySummary DeliveryLatency::summary() const {
    DeliverySummary s;
    s.latencyUs = latencies_.spread();
    s.windowEvents = windowEvents_;
    s.unmatched = unmatched_;
    s.bunched = bunched_;
    s.bunchedShare = windowEvents_ > 1 ? double(bunched_) / double(windowEvents_ - 1) : 0;
    return s;
}

DeliverySummary DeliveryLatency::exactSummary() {
    DeliverySummary s = summary();
    s.latencyUs = latencies_.exactSpread();
    return s;
}

void DeliveryLatency::clear() {
    latencies_.clear();
    device_.clear();
    waiting_.clear();
    lastWindowUs_ = 0;
    windowEvents_ = unmatched_ = bunched_ = 0;
}

} // namespace analysis
