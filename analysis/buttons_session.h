#pragma once

#include "analysis/button_timing.h"
#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

// How long a wheel notch stays lit in the drawings after it arrives.
inline constexpr std::int64_t WheelLitUs = 150'000;

// The buttons tab's measuring: button and wheel timing of the window's
// events and of the chosen mouse's reports side by side, under one chatter
// threshold, and which of the mouse's bounces the desktop's debouncing hid
// from the window.
//
// Times come in as arguments, on the clock both sources are stamped with
// (CLOCK_MONOTONIC microseconds): when a report arrived, and the moment the
// state is looked at, against which a press too young to tell whether the
// window received it is told from one it missed.
class ButtonsSession {
public:
    enum Source { Window, Device };

    // One event of the log, of either source; the event lives in the
    // source's ButtonTiming until the session next changes.
    struct LogLine {
        const ButtonEvent* event;
        Source source;
        // A device press that was chatter the window never received.
        bool hidden;
    };

    // What changes with time alone, as it stands at one moment.
    struct Moment {
        // Per device press, in order: chatter debouncing hid from the
        // window, as far as can be told by then.
        std::vector<bool> hiddenChatter;
        std::array<std::uint32_t, capture::ButtonCount> hiddenByButton{};
        // Per source, the direction of the lit wheel notch (+1 up, -1 down),
        // 0 while the wheel drawing is dark.
        std::array<int, 2> litWheel{};
        // When the above next changes by itself: a lit notch goes dark or a
        // press too young to tell is decided. None when nothing will.
        std::optional<std::int64_t> nextChangeUs;
    };

    // The threshold is clamped as ButtonTiming clamps it.
    explicit ButtonsSession(std::int64_t chatterUs = DefaultChatterUs);

    // Both return whether anything counted, so the caller knows whether
    // what it shows changed; `arrivedUs` is when the report reached the
    // program. Reports of a device other than the chosen one count nothing.
    bool addWindowReport(const capture::Report& report, std::int64_t arrivedUs);
    bool addDeviceReports(int deviceId, std::span<const capture::Report> reports,
                          std::int64_t arrivedUs);

    // Measures everything received so far again under another threshold.
    void setChatterUs(std::int64_t chatterUs);
    std::int64_t chatterUs() const { return timing_[Window].chatterUs(); }

    // The device whose reports count; 0 for none. Another device empties
    // the device's side, which belonged to the one before, and returns
    // true; the window's side stays.
    bool chooseDevice(int deviceId);
    int deviceId() const { return deviceId_; }

    // Empties both sides; the device and the threshold stay.
    void clear();

    const ButtonTiming& timing(Source source) const { return timing_[source]; }

    Moment at(std::int64_t nowUs) const;

    // The newest `count` events of both sources, newest first, marked by
    // a moment of the session as it is now.
    std::vector<LogLine> newestEvents(const Moment& moment, std::size_t count) const;

private:
    bool add(Source source, const capture::Report& report, std::int64_t arrivedUs);
    void reset(Source source);

    int deviceId_ = 0;
    std::array<ButtonTiming, 2> timing_;
    // Every report that counted, to measure them again under another
    // threshold.
    std::array<std::vector<capture::Report>, 2> received_;
    // When each source's wheel drawing goes dark.
    std::array<std::int64_t, 2> wheelLitUntilUs_{};
};

} // namespace analysis
