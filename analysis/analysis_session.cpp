/*
 * Collects input reports from three live sources (a device, the compositor and the window) during
 * a recording run, puts them on one time axis, and feeds the latency measurements. start and stop
 * bracket a run, and reports outside one are dropped. Device and compositor batches go through
 * take, which follows each feed's clock offset and moves the origins. Window reports and their
 * time stamps wait until analyse, which also refreshes each source's summary. clear and
 * chooseDevice reset the live data; the write methods export the recorded sources.
 */
#include "analysis/analysis_session.h"

#include <algorithm>
#include <iterator>

namespace analysis {

// Called only when the live sources are empty, from start, or from clear while recording.
void AnalysisSession::beginRun(std::int64_t nowUs) {
    // The live sources share one clock, so one origin lines them up; a
    // source on another clock is shifted onto it as its reports come.
    for (Source s : LiveSources)
        sources_[s].originUs = nowUs;
    device_.clock = {};
    compositor_.clock = {};
}

// If an earlier run left data, starting again keeps its origins, so the new run continues on the
// same time axis.
void AnalysisSession::start(std::int64_t nowUs) {
    if (recording_)
        return;
    if (liveEmpty())
        beginRun(nowUs);
    recording_ = true;
}

void AnalysisSession::stop() {
    if (!recording_)
        return;
    // analyse returns early unless recording, so pending window reports must be analysed before
    // the flag drops.
    analyse();
    recording_ = false;
    device_.latency.finish();
    compositor_.latency.finish();
}

void AnalysisSession::clear(std::int64_t nowUs) {
    for (Source s : LiveSources)
        sources_[s].clear();
    for (Fed* feed : {&device_, &compositor_}) {
        feed->clock = {};
        feed->latency.clear();
    }
    stamps_.clear();
    lastStamp_ = 0;
    // -1 means no gap measured yet, and a lastStamp_ of 0 means no previous stamp.
    shortestGapTicks_ = -1;
    if (recording_)
        beginRun(nowUs);
}

bool AnalysisSession::chooseDevice(int deviceId, const capture::DeviceInfo& info,
                                   std::int64_t nowUs) {
    // A different id clears every live source, not just the device's; the same id only updates the
    // device info.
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
    // Each window report keeps a time stamp that analyse turns into frame gaps.
    stamps_.push_back(stamp);
}

bool AnalysisSession::addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                                       std::int64_t arrivedUs) {
    // Batches from any device but the chosen one are ignored and give false.
    return deviceId == deviceId_ && take(Device, reports, arrivedUs);
}

bool AnalysisSession::addCompositorReports(std::span<const capture::Report> reports,
                                           std::int64_t arrivedUs) {
    return take(Compositor, reports, arrivedUs);
}

bool AnalysisSession::take(Source source, std::span<const capture::Report> reports,
                           std::int64_t arrivedUs) {
    if (!recording_ || reports.empty())
        return false;
    AnalysisSource& into = sources_[source];
    AnalysisSource& window = sources_[Window];
    Fed& feed = fed(source);
    // Read before appending, so it tells whether this batch is the run's first data.
    const bool fresh = liveEmpty();
    for (const capture::Report& r : reports)
        into.log.append(r);
    feed.clock.observe(arrivedUs, reports.back().timeUs);
    const std::int64_t offsetUs = feed.clock.offsetUs();
    // A run's time starts with its first report, which may have been
    // stamped a little before the run began.
    if (fresh)
        window.originUs = std::min(window.originUs, reports.front().timeUs + offsetUs);
    for (Source s : {Device, Compositor})
        sources_[s].originUs = window.originUs - fed(s).clock.offsetUs();
    const std::size_t first = into.analyse();
    // Only a source whose offset is 0 feeds the latency, starting at the first row that analyse
    // reports as new.
    if (offsetUs == 0)
        for (std::size_t row = first; row < into.log.size(); ++row) {
            const capture::Report r = into.log.at(row);
            if (r.flags & capture::flag::AfterLoss)
                feed.latency.addLoss(r.timeUs);
            if (r.moved())
                feed.latency.addDevice(r.timeUs);
        }
    return true;
}

void AnalysisSession::analyse() {
    if (!recording_)
        return;
    AnalysisSource& window = sources_[Window];
    for (std::size_t row = window.analyse(); row < window.log.size(); ++row)
        if (const capture::Report r = window.log.at(row); r.moved()) {
            device_.latency.addWindow(r.timeUs);
            compositor_.latency.addWindow(r.timeUs);
        }
    for (const timing::TimeStamp stamp : stamps_) {
        // The shortest gap carries across calls through lastStamp_; negative gaps are skipped.
        if (lastStamp_ != 0) {
            const std::int64_t gapTicks = timing::TickDifference(stamp, lastStamp_);
            if (gapTicks >= 0 && (shortestGapTicks_ < 0 || gapTicks < shortestGapTicks_))
                shortestGapTicks_ = gapTicks;
        }
        lastStamp_ = stamp;
    }
    stamps_.clear();
    for (Source s : LiveSources)
        sources_[s].summary = sources_[s].stats.summary();
}

AnalysisSession::LiveSummaries
AnalysisSession::exactSummaries(const std::atomic<bool>& cancel) const {
    LiveSummaries exact;
    exact.device = sources_[Device].stats.exactSummary(&cancel);
    exact.compositor = sources_[Compositor].stats.exactSummary(&cancel);
    exact.window = sources_[Window].stats.exactSummary(&cancel);
    return exact;
}

void AnalysisSession::setExactSummaries(const LiveSummaries& summaries) {
    sources_[Device].summary = summaries.device;
    sources_[Compositor].summary = summaries.compositor;
    sources_[Window].summary = summaries.window;
}

void AnalysisSession::setRecording(Source slot, AnalysisSource&& recording) {
    sources_[slot] = std::move(recording);
}

bool AnalysisSession::onOtherClock(Source from) const {
    // True only for a source that holds data and whose feed's offset is non-zero.
    return !sources_[from].empty() && fed(from).clock.offsetUs() != 0;
}

bool AnalysisSession::liveEmpty() const {
    return std::all_of(std::begin(LiveSources), std::end(LiveSources),
                       [this](Source s) { return sources_[s].empty(); });
}

bool AnalysisSession::writeEvemu(const capture::ByteSink& sink) const {
    // Only the device recording is exported in this format.
    return WriteEvemu(sources_[Device], sink);
}

bool AnalysisSession::writeCsv(const capture::ByteSink& sink) const {
    return WriteCsv({{"device", sources_[Device]},
                     {"compositor", sources_[Compositor]},
                     {"window", sources_[Window]}},
                    sink);
}

} // namespace analysis
