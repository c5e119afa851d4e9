#include "analysis/latency.h"

#include <algorithm>

namespace analysis {

DeliveryLatency::DeliveryLatency(bool keepLatencies) : latencies_(keepLatencies) {}

void DeliveryLatency::match(std::int64_t windowUs, std::int64_t deviceUs, bool found) {
    const std::int64_t latency = windowUs - deviceUs;
    if (!found || latency > MaxLatencyUs) {
        ++unmatched_;
        return;
    }
    latencies_.add(std::uint32_t(latency));
}

void DeliveryLatency::addDevice(std::int64_t timeUs) {
    // Waiting window events older than this report are now known to have
    // the previous report as their newest.
    while (!waiting_.empty() && waiting_.front() < timeUs) {
        match(waiting_.front(), device_.empty() ? 0 : device_.back(), !device_.empty());
        waiting_.pop_front();
    }
    device_.push_back(timeUs);
    if (device_.size() > MaxWaiting)
        device_.pop_front();
}

void DeliveryLatency::addWindow(std::int64_t timeUs) {
    if (windowEvents_ > 0 && timeUs - lastWindowUs_ < BunchUs)
        ++bunched_;
    ++windowEvents_;
    lastWindowUs_ = timeUs;
    // Device times before the newest one at or before this event can match
    // no later window event.
    while (device_.size() >= 2 && device_[1] <= timeUs)
        device_.pop_front();
    if (device_.empty() || device_.back() <= timeUs) {
        if (waiting_.size() == MaxWaiting) {
            ++unmatched_;
            waiting_.pop_front();
        }
        waiting_.push_back(timeUs);
        return;
    }
    const bool found = device_.front() <= timeUs;
    match(timeUs, found ? device_.front() : 0, found);
}

void DeliveryLatency::finish() {
    for (const std::int64_t windowUs : waiting_)
        match(windowUs, device_.empty() ? 0 : device_.back(), !device_.empty());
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
