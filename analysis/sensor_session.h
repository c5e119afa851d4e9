#pragma once

#include "analysis/clock_offset.h"
#include "analysis/cpi_pass.h"
#include "analysis/interval_stats.h"
#include "analysis/rest_noise.h"
#include "analysis/speed_bands.h"
#include "capture/device_info.h"
#include "capture/report.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace analysis {

// The sensor tab's measuring: passes along a ruler and the resolution they
// give per axis, what the desktop makes of the counts during them (pointer
// acceleration), the counts of a mouse at rest, and the hardware database
// entry for the resolution measured.
//
// Times come in as arguments, on CLOCK_MONOTONIC microseconds: when a batch
// of the device's reports arrived, and when a rest period starts, ends or
// is looked at.
class SensorSession {
public:
    // A pointer event over the measuring area; only motion during a pass
    // counts, for the acceleration check.
    void addWindowReport(const capture::Report& report);
    // Returns whether a pass or a rest period took the reports in, so the
    // caller knows whether what it shows changed. Reports of a device other
    // than the chosen one count nothing.
    bool addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                          std::int64_t arrivedUs);

    // The device whose reports count; 0 for none. Another device clears
    // everything, which belonged to the one before, and returns true.
    bool chooseDevice(int deviceId);
    int deviceId() const { return deviceId_; }

    // The resolution the maker gives, 0 for none: the passes' deviation from
    // it, and the speeds of the acceleration check.
    void setAdvertisedCpi(int cpi);
    int advertisedCpi() const { return advertisedCpi_; }

    // A pass over `travelInches` along `axis`.
    void startPass(double travelInches, Axis axis);
    // Ends the pass under way; `travel` is how the table names its travel.
    // A pass without a single count was a slip of the key, not a
    // measurement, and is dropped.
    void endPass(std::string travel);
    bool passRunning() const { return passRunning_; }
    const PassCounts& currentPass() const { return current_; }
    const std::vector<Pass>& passes() const { return passes_; }
    const std::vector<std::string>& passTravel() const { return passTravel_; }
    // The passes along `axis` against the advertised resolution.
    CpiSummary summary(Axis axis) const;

    const AccelerationCheck& acceleration() const { return acceleration_; }
    // The mean pixels per count of the bands judged; 0 with none.
    double judgedRatio() const;

    void startRest(std::int64_t nowUs);
    void endRest(std::int64_t nowUs);
    bool restRunning() const { return restRunning_; }
    // Whether a rest period is under way or has ended since the last clear.
    bool restMeasured() const { return restRunning_ || restDone_; }
    // How long the rest period ran, up to `nowUs` while it runs.
    std::int64_t restUs(std::int64_t nowUs) const;
    const RestNoise& noise() const { return noise_; }

    // The resolution the database line uses: the mean of the passes along X
    // (libinput's one figure for both axes), else along Y; 0 before either.
    double measuredCpi() const;
    // The chosen mouse's polling rate, 0 until known.
    int pollingHz() const;
    // The two lines of the hardware database entry for `info`, empty
    // before a pass or for a bus the database does not describe.
    std::string hwdbText(const capture::DeviceInfo& info) const;

    // Empties every measurement and ends what is under way; the device and
    // the advertised resolution stay.
    void clear();

private:
    // The speed bands of both sources over every pass so far.
    void recheckAcceleration();

    int deviceId_ = 0;
    int advertisedCpi_ = 0;

    bool passRunning_ = false;
    PassCounts current_;
    double currentTravel_ = 0;
    Axis currentAxis_ = Axis::X;
    std::vector<Pass> passes_;
    std::vector<std::string> passTravel_;
    // Both sources during the passes, for the speed bands.
    std::vector<capture::Report> deviceDuringPasses_;
    std::vector<capture::Report> windowDuringPasses_;
    AccelerationCheck acceleration_;
    // The device's report times against the window's clock.
    ClockOffset clock_;
    // Every report of the chosen mouse, for its polling rate.
    IntervalStats timing_{false};

    bool restRunning_ = false;
    bool restDone_ = false;
    std::int64_t restStartUs_ = 0;
    std::int64_t restEndUs_ = 0;
    RestNoise noise_;
};

} // namespace analysis
