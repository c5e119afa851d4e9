/*
 * Runs the button tab's two ButtonTiming sources, the window's events and the chosen device's
 * reports. Every relevant report is kept, so the timing can be rebuilt under a new chatter
 * threshold. at() matches the device's presses to the window's to find chatter the window never
 * showed, and works out when the view must next be redrawn. newestEvents() merges both logs newest
 * first and marks those hidden presses.
 */
#include "analysis/buttons_session.h"

#include "analysis/press_matcher.h"

#include <algorithm>
#include <set>
#include <utility>

namespace analysis {

ButtonsSession::ButtonsSession(std::int64_t chatterUs)
    : timing_{ButtonTiming(chatterUs), ButtonTiming(chatterUs)} {}

bool ButtonsSession::addWindowReport(const capture::Report& report, std::int64_t arrivedUs) {
    return add(Window, report, arrivedUs);
}

bool ButtonsSession::addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                                      std::int64_t arrivedUs) {
    // A device id of 0 means none is chosen, so reports are refused even when their own id is 0.
    if (deviceId != deviceId_ || deviceId_ == 0)
        return false;
    bool counted = false;
    for (const capture::Report& report : reports)
        counted |= add(Device, report, arrivedUs);
    return counted;
}

bool ButtonsSession::add(Source source, const capture::Report& report, std::int64_t arrivedUs) {
    if (!ButtonTiming::Relevant(report))
        return false;
    // Only relevant reports are kept, which is all that replaying them in setChatterUs() needs.
    received_[source].push_back(report);
    timing_[source].add(report);
    // Lit from arrival, not from the report's stamp: a notch that comes late
    // in a batch still shows for as long as any other.
    if (report.wheel != 0)
        wheelLitUntilUs_[source] = arrivedUs + WheelLitUs;
    return true;
}

void ButtonsSession::setChatterUs(std::int64_t chatterUs) {
    for (Source source : {Window, Device}) {
        // Each source is rebuilt from scratch and replayed, so every statistic, flag, log line and
        // press follows the new threshold.
        timing_[source] = ButtonTiming(chatterUs);
        for (const capture::Report& report : received_[source])
            timing_[source].add(report);
    }
}

bool ButtonsSession::chooseDevice(int deviceId) {
    if (deviceId == deviceId_)
        return false;
    deviceId_ = deviceId;
    reset(Device);
    return true;
}

void ButtonsSession::clear() {
    reset(Window);
    reset(Device);
}

void ButtonsSession::reset(Source source) {
    timing_[source] = ButtonTiming(chatterUs());
    received_[source].clear();
    wheelLitUntilUs_[source] = 0;
}

ButtonsSession::Moment ButtonsSession::at(std::int64_t nowUs) const {
    Moment moment;
    auto wakeAt = [&](std::int64_t us) {
        // value_or(us) makes the first wake time the value itself; later calls keep the earliest.
        moment.nextChangeUs = std::min(moment.nextChangeUs.value_or(us), us);
    };

    const std::vector<Press>& devicePresses = timing_[Device].presses();
    const std::vector<Seen> seen =
        MatchPresses(devicePresses, timing_[Window].presses(), DefaultMatchToleranceUs, nowUs);
    moment.hiddenChatter = HiddenChatter(devicePresses, seen);
    for (std::size_t i = 0; i < devicePresses.size(); ++i) {
        if (moment.hiddenChatter[i])
            ++moment.hiddenByButton[std::size_t(devicePresses[i].button)];
        if (seen[i] == Seen::Pending)
            wakeAt(devicePresses[i].timeUs + DefaultMatchToleranceUs + 1);
    }

    for (Source source : {Window, Device})
        if (wheelLitUntilUs_[source] > nowUs) {
            // Holds the direction of the newest notch, +1 or -1, for as long as the wheel stays
            // lit.
            moment.litWheel[source] = timing_[source].wheel().lastDirection;
            wakeAt(wheelLitUntilUs_[source]);
        }
    return moment;
}

std::vector<ButtonsSession::LogLine> ButtonsSession::newestEvents(const Moment& moment,
                                                                  std::size_t count) const {
    // The device's log and its presses are kept apart; a press is the same
    // event in both by its time and button.
    std::set<std::pair<std::int64_t, capture::Button>> hidden;
    const std::vector<Press>& devicePresses = timing_[Device].presses();
    // Bounded by both sizes, since the moment may have been taken before more presses arrived.
    for (std::size_t i = 0; i < moment.hiddenChatter.size() && i < devicePresses.size(); ++i)
        if (moment.hiddenChatter[i])
            hidden.insert({devicePresses[i].timeUs, devicePresses[i].button});

    std::vector<LogLine> lines;
    for (Source source : {Window, Device})
        for (const ButtonEvent& e : timing_[source].log())
            lines.push_back({&e, source,
                             source == Device && e.kind == EventKind::Press &&
                                 hidden.count({e.timeUs, e.button}) != 0});
    // Stable: events of one time stay in the order they were added, the
    // window's first.
    std::stable_sort(lines.begin(), lines.end(), [](const LogLine& a, const LogLine& b) {
        // Sorted newest first, so cutting to count keeps the latest events of both sources.
        return a.event->timeUs > b.event->timeUs;
    });
    if (lines.size() > count)
        lines.resize(count);
    return lines;
}

} // namespace analysis
