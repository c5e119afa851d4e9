#pragma once

#include "analysis/angle_snapping.h"
#include "analysis/clipping.h"
#include "analysis/lag_meter.h"
#include "analysis/motion_jitter.h"
#include "analysis/motion_trace.h"
#include "analysis/stroke_splitter.h"
#include "analysis/tracking_speed.h"
#include "capture/device_info.h"
#include "capture/report.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

// The five tests of a sensor's flaws, run live one at a time on the chosen
// mouse: angle snapping, jitter in motion, clipping, the speed reached with
// its spin-outs, and the lag of a second mouse moved together with it. Each
// test starts afresh and keeps its verdict and its evidence when it stops,
// until it is started again, another mouse is chosen or all is cleared.
//
// The lag needs the reports of both mice in time order, while they arrive
// a batch of one mouse after a batch of the other. They wait in a queue
// each, and mergeArrived(), called once the batches that arrived together
// are all in, hands the meter what can be put in order: each mouse's
// reports up to where the other has reported. A mouse that stays still
// lets the other's wait at most HoldUs.
class FlawSession {
public:
    enum class Test : std::uint8_t { Snapping, Jitter, Clipping, Speed, Lag };
    static constexpr std::int64_t HoldUs = 500'000;
    // The slow diagonal kept for the jitter's picture, at most this many
    // reports of it.
    static constexpr std::size_t MaxPathPoints = 4'000;

    struct Point {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };

    // The mouse tested; 0 for none. Another one, or its descriptor, ends the
    // test under way and clears every test.
    void chooseDevice(int deviceId, const capture::DeviceInfo& info);
    int deviceId() const { return deviceId_; }
    // The second mouse of the lag, moved together with the first; 0 for none.
    void chooseSecond(int deviceId, const capture::DeviceInfo& info);
    int secondId() const { return secondId_; }
    // Whether both mice stamp their reports on one clock (the lag compares
    // their stamps); unknown clocks count as different.
    bool sameClock() const;

    // Starts `test` afresh, ending the one under way.
    void start(Test test);
    // Ends the test under way, its verdict final.
    void stop();
    std::optional<Test> running() const { return running_; }

    // Returns whether the test under way took any of them.
    bool addDeviceReports(int deviceId, std::span<const capture::Report> reports);
    // The lag's reports of both mice, merged in time order as far as they
    // can be: called after the batches that arrived together (a display
    // frame's of every mouse) have all been added. Merging each batch as it
    // came would hand on a long batch of one mouse (the window thread
    // stalled) before the other's batch of the same stretch.
    void mergeArrived();

    void clear();

    AngleSnappingResult snapping() const { return snapping_.result(); }
    MotionJitterResult jitter() const { return jitter_.result(); }
    // The last slow diagonal stroke, the jitter's evidence, from (0, 0).
    // While a slow diagonal is being drawn, that stroke.
    const std::vector<Point>& jitterPath() const;
    ClippingResult clipping() const { return clipping_.result(); }
    const MotionTrace& clippingTrace() const { return clippingTrace_; }
    const TrackingSpeedResult& speed() const { return speed_.result(); }
    const MotionTrace& speedTrace() const { return speedTrace_; }
    // The microsecond stamp a test's pictures count their time from: its
    // first report.
    std::int64_t originUs(Test test) const { return origins_[std::size_t(test)]; }
    // Whether the test has had motion since it was last started or cleared.
    bool moved(Test test) const { return started_[std::size_t(test)]; }
    LagResult lag() const { return lag_->result(); }
    std::array<double, 2 * LagMeter::MaxLagBins + 1> lagCorrelations() const {
        return lag_->correlations();
    }

private:
    void reset(Test test);
    void take(const capture::Report& report);
    void takeJitter(const capture::Report& report);
    // Hands the lag meter the waiting reports of both mice in time order,
    // all of them when `all`.
    void feedLag(bool all);

    int deviceId_ = 0;
    int secondId_ = 0;
    capture::DeviceInfo info_;
    capture::StampClock secondClock_ = capture::StampClock::Unknown;
    std::optional<Test> running_;
    std::array<std::int64_t, 5> origins_{};
    std::array<bool, 5> started_{};

    AngleSnapping snapping_;
    MotionJitter jitter_;
    StrokeSplitter jitterStrokes_;
    std::vector<Point> path_;
    std::vector<Point> shownPath_;
    Clipping clipping_;
    MotionTrace clippingTrace_;
    TrackingSpeed speed_;
    MotionTrace speedTrace_;
    std::unique_ptr<LagMeter> lag_ = std::make_unique<LagMeter>();
    std::array<std::deque<capture::Report>, 2> waiting_;
};

} // namespace analysis
