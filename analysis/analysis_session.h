#pragma once

#include "analysis/analysis_source.h"
#include "analysis/clock_offset.h"
#include "analysis/latency.h"
#include "capture/report.h"
#include "timing/time_stamp.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// The analysis tab's run: the live sources on one time line (the chosen
// mouse's own reports, the compositor's relative motion on Wayland, and the
// window's events for the same movement), the recordings opened beside them,
// how late the window is behind the device and the compositor, and what is
// saved.
//
// Times come in as arguments, in CLOCK_MONOTONIC microseconds: when a run
// starts and when a batch of the device's or the compositor's reports
// arrived. Window events come stamped with that clock already, and with a
// reading of the processor's counter for the shortest gap between them.
class AnalysisSession {
public:
    // In the order the motion travels: the mouse, the compositor, the window.
    enum Source { Device, Compositor, Window, Recording, Compared };
    static constexpr int SourceCount = 5;

    // The exact percentiles of the live sources, taken at stop.
    struct LiveSummaries {
        IntervalSummary device;
        IntervalSummary compositor;
        IntervalSummary window;
    };

    // Starts recording the live sources, or goes on with the run stopped
    // before. A new run (both live sources empty) begins at `nowUs`.
    void start(std::int64_t nowUs);
    // Stops recording: every event so far analysed, the window's events
    // matched to the end of the device's. The live sources keep the
    // histogram's percentiles until setExactSummaries().
    void stop();
    bool recording() const { return recording_; }
    // Forgets the live sources and the matching; the opened recordings stay.
    // While recording, a new run begins at `nowUs`.
    void clear(std::int64_t nowUs);

    // The device whose reports the run takes, 0 for none, and its
    // description for saving. Another device begins another run: the
    // reports so far belong to the mouse before and are not mixed with, or
    // saved as, the new one's. Returns whether it did.
    bool chooseDevice(int deviceId, const capture::DeviceInfo& info, std::int64_t nowUs);
    int deviceId() const { return deviceId_; }

    // A pointer event over the measuring area, with the counter's reading
    // at its delivery; taken only while recording.
    void addWindowReport(const capture::Report& report, timing::TimeStamp stamp);
    // A batch of the device feed's reports of `deviceId`, handed over at
    // `arrivedUs`; taken only while recording and for the chosen device.
    // Returns whether they were taken.
    bool addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                          std::int64_t arrivedUs);
    // A batch of the compositor's relative motion, handed over at
    // `arrivedUs`; taken only while recording. Returns whether it was.
    bool addCompositorReports(std::span<const capture::Report> reports, std::int64_t arrivedUs);
    // Brings the window's statistics, the matching and the live summaries up
    // to the newest event: once a display frame is enough.
    void analyse();

    // The exact percentiles of the live sources from every interval kept: a
    // pass over all of them, so long for a long run that the caller runs it
    // off the window thread. It only reads, and may run while the session is
    // read, but not while it is changed: nothing but setExactSummaries() may
    // be called until it returned. `cancel` is looked at as it goes; once
    // set, what it returns is not exact and is thrown away.
    LiveSummaries exactSummaries(const std::atomic<bool>& cancel) const;
    void setExactSummaries(const LiveSummaries& summaries);

    // A recording read whole (see AnalysisSource::finish()) as the recording
    // source, or as the one compared with it.
    void setRecording(Source slot, AnalysisSource&& recording);

    const AnalysisSource& source(Source s) const { return sources_[s]; }
    // How late the window's events come after the reports of `from`, the
    // device or the compositor.
    DeliverySummary delivery(Source from) const { return fed(from).latency.summary(); }
    // The device or the compositor stamps with another clock than the
    // window's: its intervals are exact and it is plotted shifted onto the
    // window's time, but its delivery latency cannot be measured, since the
    // shift is only known within a few milliseconds.
    bool onOtherClock(Source from) const;
    // The shortest gap between two window events by the processor's
    // counter, in its ticks; -1 before two.
    std::int64_t shortestWindowGapTicks() const { return shortestGapTicks_; }

    bool canSaveEvemu() const { return !sources_[Device].empty(); }
    bool canSaveCsv() const { return !liveEmpty(); }
    // The device's reports as an evemu recording; the live sources as CSV.
    bool writeEvemu(const capture::ByteSink& sink) const;
    bool writeCsv(const capture::ByteSink& sink) const;

private:
    // A live source that comes in batches stamped by a clock of its own:
    // the device and the compositor.
    struct Fed {
        ClockOffset clock;
        DeliveryLatency latency;
    };
    static constexpr Source LiveSources[] = {Device, Compositor, Window};

    void beginRun(std::int64_t nowUs);
    bool liveEmpty() const;
    bool take(Source source, std::span<const capture::Report> reports, std::int64_t arrivedUs);
    Fed& fed(Source source) { return source == Device ? device_ : compositor_; }
    const Fed& fed(Source source) const { return source == Device ? device_ : compositor_; }

    std::array<AnalysisSource, SourceCount> sources_;
    Fed device_;
    Fed compositor_;
    // Counter readings of the window events not yet analysed.
    std::vector<timing::TimeStamp> stamps_;
    timing::TimeStamp lastStamp_ = 0;
    std::int64_t shortestGapTicks_ = -1;
    int deviceId_ = 0;
    bool recording_ = false;
};

} // namespace analysis
