#include "analysis/analysis_session.h"

#include <algorithm>

namespace analysis {

void AnalysisSession::beginRun(std::int64_t nowUs) {
    // Both live sources share one clock, so one origin lines them up; a
    // device on another clock is shifted onto it as its reports come.
    sources_[Device].originUs = nowUs;
    sources_[Window].originUs = nowUs;
    deviceClock_ = {};
}

void AnalysisSession::start(std::int64_t nowUs) {
    if (recording_)
        return;
    if (sources_[Device].empty() && sources_[Window].empty())
        beginRun(nowUs);
    recording_ = true;
}

void AnalysisSession::stop() {
    if (!recording_)
        return;
    analyse();
    recording_ = false;
    latency_.finish();
}

void AnalysisSession::clear(std::int64_t nowUs) {
    sources_[Device].clear();
    sources_[Window].clear();
    deviceClock_ = {};
    latency_.clear();
    stamps_.clear();
    lastStamp_ = 0;
    shortestGapTicks_ = -1;
    if (recording_)
        beginRun(nowUs);
}

bool AnalysisSession::chooseDevice(int deviceId, const capture::DeviceInfo& info,
                                   std::int64_t nowUs) {
    const bool another = deviceId != deviceId_;
    if (another) {
        deviceId_ = deviceId;
        clear(nowUs);
    }
    sources_[Device].device = info;
    return another;
}

void AnalysisSession::addWindowReport(const capture::Report& report, timing::TimeStamp stamp) {
    if (!recording_)
        return;
    sources_[Window].log.append(report);
    stamps_.push_back(stamp);
}

bool AnalysisSession::addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                                       std::int64_t arrivedUs) {
    if (!recording_ || deviceId != deviceId_ || reports.empty())
        return false;
    AnalysisSource& device = sources_[Device];
    AnalysisSource& window = sources_[Window];
    const bool fresh = device.empty() && window.empty();
    for (const capture::Report& r : reports)
        device.log.append(r);
    deviceClock_.observe(arrivedUs, reports.back().timeUs);
    const std::int64_t offsetUs = deviceClock_.offsetUs();
    // A run's time starts with its first report, which the device may have
    // stamped a little before the run began.
    if (fresh)
        window.originUs = std::min(window.originUs, reports.front().timeUs + offsetUs);
    device.originUs = window.originUs - offsetUs;
    const std::size_t first = device.analyse();
    if (offsetUs == 0)
        for (std::size_t row = first; row < device.log.size(); ++row) {
            const capture::Report r = device.log.at(row);
            if (r.flags & capture::flag::AfterLoss)
                latency_.addLoss(r.timeUs);
            if (r.moved())
                latency_.addDevice(r.timeUs);
        }
    return true;
}

void AnalysisSession::analyse() {
    if (!recording_)
        return;
    AnalysisSource& window = sources_[Window];
    for (std::size_t row = window.analyse(); row < window.log.size(); ++row)
        if (const capture::Report r = window.log.at(row); r.moved())
            latency_.addWindow(r.timeUs);
    for (const timing::TimeStamp stamp : stamps_) {
        if (lastStamp_ != 0) {
            const std::int64_t gapTicks = timing::TickDifference(stamp, lastStamp_);
            if (gapTicks >= 0 && (shortestGapTicks_ < 0 || gapTicks < shortestGapTicks_))
                shortestGapTicks_ = gapTicks;
        }
        lastStamp_ = stamp;
    }
    stamps_.clear();
    for (Source s : {Device, Window})
        sources_[s].summary = sources_[s].stats.summary();
}

AnalysisSession::LiveSummaries
AnalysisSession::exactSummaries(const std::atomic<bool>& cancel) const {
    LiveSummaries exact;
    exact.device = sources_[Device].stats.exactSummary(&cancel);
    exact.window = sources_[Window].stats.exactSummary(&cancel);
    return exact;
}

void AnalysisSession::setExactSummaries(const LiveSummaries& summaries) {
    sources_[Device].summary = summaries.device;
    sources_[Window].summary = summaries.window;
}

void AnalysisSession::setRecording(Source slot, AnalysisSource&& recording) {
    sources_[slot] = std::move(recording);
}

bool AnalysisSession::deviceOnOtherClock() const {
    return !sources_[Device].empty() && deviceClock_.offsetUs() != 0;
}

bool AnalysisSession::writeEvemu(const capture::ByteSink& sink) const {
    return WriteEvemu(sources_[Device], sink);
}

bool AnalysisSession::writeCsv(const capture::ByteSink& sink) const {
    return WriteCsv({{"device", sources_[Device]}, {"window", sources_[Window]}}, sink);
}

} // namespace analysis
