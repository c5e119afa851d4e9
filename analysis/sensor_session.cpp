/*
 * Gathers one mouse's measurements. Each batch from the chosen device feeds the polling-rate
 * timing and the clock offset. While a pass or a rest period runs, the batch also feeds the pass
 * counts or the rest noise. Window motion is kept only during passes. Each kept pass, and each
 * change of the advertised resolution, reruns the acceleration check over all device and window
 * motion gathered during passes, after the device times are moved onto the window's clock.
 * Choosing another device resets the clock offset and every measurement.
 */
#include "analysis/sensor_session.h"

#include "analysis/hwdb_line.h"

#include <cmath>
#include <utility>

namespace analysis {

void SensorSession::addWindowReport(const capture::Report& report) {
    if (passRunning_ && report.moved())
        windowDuringPasses_.push_back(report);
}

bool SensorSession::addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                                     std::int64_t arrivedUs) {
    // With no device chosen (0), nothing is taken, so no report lands before chooseDevice.
    if (deviceId != deviceId_ || deviceId_ == 0)
        return false;
    // Timing and the clock offset learn from every batch of the chosen device, pass or not, so the
    // polling rate and offset build up between passes too.
    timing_.add(reports);
    if (!reports.empty())
        clock_.observe(arrivedUs, reports.back().timeUs);
    if (!passRunning_ && !restRunning_)
        return false;
    for (const capture::Report& report : reports) {
        // A loss matters to both even on a report without motion: the pass
        // is flagged, and no speed stretch runs across it.
        if (passRunning_ && (report.moved() || report.losses > 0)) {
            current_.add(report);
            deviceDuringPasses_.push_back(report);
        }
        if (restRunning_)
            noise_.add(report);
    }
    return true;
}

bool SensorSession::chooseDevice(int deviceId) {
    if (deviceId == deviceId_)
        return false;
    deviceId_ = deviceId;
    // The offset was learnt from the previous device's report times, so it cannot carry over.
    clock_ = {};
    clear();
    return true;
}

void SensorSession::setAdvertisedCpi(int cpi) {
    advertisedCpi_ = cpi;
    recheckAcceleration();
}

void SensorSession::startPass(double travelInches, Axis axis) {
    passRunning_ = true;
    current_ = {};
    currentTravel_ = travelInches;
    currentAxis_ = axis;
}

void SensorSession::endPass(std::string travel) {
    passRunning_ = false;
    if (current_.reports > 0) {
        // passTravel_ stays index-aligned with passes_: both grow only here and empty together in
        // clear.
        passes_.push_back(MeasurePass(current_, currentTravel_, currentAxis_));
        passTravel_.push_back(std::move(travel));
        recheckAcceleration();
    }
    current_ = {};
}

CpiSummary SensorSession::summary(Axis axis) const {
    return SummarizeCpi(passes_, axis, double(advertisedCpi_));
}

void SensorSession::recheckAcceleration() {
    // The maker's figure first: it is the mouse's setting, while passes that
    // check acceleration go back and forth over the area rather than along
    // a ruler, and their counts over the travel mean little.
    const double cpi = advertisedCpi_ > 0 ? double(advertisedCpi_) : measuredCpi();
    // A copy, so the stored reports keep the device's own times and each recheck applies the
    // latest offset afresh.
    std::vector<capture::Report> device = deviceDuringPasses_;
    const std::int64_t offsetUs = clock_.offsetUs();
    for (capture::Report& report : device)
        report.timeUs += offsetUs;
    acceleration_ = CheckAcceleration(device, windowDuringPasses_, cpi);
}

double SensorSession::judgedRatio() const {
    double sum = 0;
    int judged = 0;
    for (const BandRatio& band : acceleration_.bands)
        if (band.judged()) {
            sum += band.ratio;
            ++judged;
        }
    // For example, judged bands with ratios 1.0 and 2.0 give 1.5; with no judged band the result
    // is 0 rather than a division by zero.
    return judged ? sum / judged : 0;
}

void SensorSession::startRest(std::int64_t nowUs) {
    restRunning_ = true;
    noise_ = {};
    restStartUs_ = restEndUs_ = nowUs;
}

void SensorSession::endRest(std::int64_t nowUs) {
    restRunning_ = false;
    restDone_ = true;
    restEndUs_ = nowUs;
}

std::int64_t SensorSession::restUs(std::int64_t nowUs) const {
    // For example, a rest started at 1,000,000 µs and looked at while running at 1,250,000 µs
    // gives 250,000 µs.
    return (restRunning_ ? nowUs : restEndUs_) - restStartUs_;
}

double SensorSession::measuredCpi() const {
    // Advertised 0 makes the summary the plain measured mean; X wins whenever it has passes.
    for (const Axis axis : {Axis::X, Axis::Y})
        if (const CpiSummary s = SummarizeCpi(passes_, axis, 0); s.passes > 0)
            return s.mean;
    return 0;
}

int SensorSession::pollingHz() const {
    const GridResult grid = timing_.grid().result();
    // Rounded to whole hertz, so 999.6 Hz gives 1000.
    return grid.found() ? int(std::lround(grid.rateHz())) : 0;
}

std::string SensorSession::hwdbText(const capture::DeviceInfo& info) const {
    const double cpi = measuredCpi();
    if (cpi <= 0)
        return {};
    const auto match = HwdbMatch(info.bus, info.vendor, info.product, info.name);
    if (!match)
        return {};
    // The matched line, then the property line from the rounded measured resolution and the
    // polling rate, which passes 0 while no grid is found.
    return *match + "\n" + HwdbProperty(RoundedCpi(cpi), pollingHz());
}

void SensorSession::clear() {
    // deviceId_, advertisedCpi_ and clock_ are left alone; the offset still belongs to the same
    // device.
    passRunning_ = false;
    current_ = {};
    passes_.clear();
    passTravel_.clear();
    deviceDuringPasses_.clear();
    windowDuringPasses_.clear();
    acceleration_ = {};
    timing_.clear();
    restRunning_ = false;
    restDone_ = false;
    restStartUs_ = restEndUs_ = 0;
    noise_ = {};
}

} // namespace analysis
