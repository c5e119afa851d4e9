/*
 * Turns one source's reports into per-button press durations and gaps, chatter flags, wheel counts
 * and reversals, a bounded event log and a list of presses. add() first handles a loss or time
 * going back, then finds the changed buttons from the held state and passes each to change(), and
 * wheel motion to turn(). Both record an event through note(). The per-button State keeps the last
 * down and up times that the next change measures from.
 */
#include "analysis/button_timing.h"

#include <algorithm>

namespace analysis {

using capture::Button;
using capture::Report;

namespace {

void KeepShortest(std::int64_t& shortest, std::int64_t value) {
    // Unmeasured is -1, so it is tested first; otherwise it would beat every real duration.
    if (shortest == Unmeasured || value < shortest)
        shortest = value;
}

} // namespace

void PressHistogram::add(std::int64_t durationUs) {
    // Negative durations land in bin 0, and anything from 250 ms up lands in the last bin: 7,400
    // µs goes to bin 1, 300,000 µs to bin 50.
    const auto bin = std::size_t(std::max<std::int64_t>(durationUs, 0) / BinUs);
    ++counts[std::min(bin, Bins - 1)];
}

ButtonTiming::ButtonTiming(std::int64_t chatterUs, std::size_t logCapacity)
    : chatterUs_(std::clamp(chatterUs, MinChatterUs, MaxChatterUs)),
      logCapacity_(std::max<std::size_t>(logCapacity, 1)) {}

bool ButtonTiming::Relevant(const Report& report) {
    return report.changed != 0 || report.wheel != 0 || report.wheelHiRes != 0 ||
           (report.flags & (capture::flag::AfterLoss | capture::flag::TimeWentBack)) != 0;
}

void ButtonTiming::add(const Report& report) {
    const bool afterLoss = (report.flags & capture::flag::AfterLoss) != 0;
    // Time running backwards breaks every interval in flight just as a loss
    // does, though nothing was lost.
    if (afterLoss || (report.flags & capture::flag::TimeWentBack) != 0) {
        // Clearing the stored times makes the next gap or press duration unmeasured instead of
        // spanning the break.
        state_.fill({});
        wheelSinceUs_ = Unmeasured;
    }
    if (afterLoss)
        ++losses_;

    // The state decides what changed: a button found in a new state without
    // its change reported changed at an unknown moment.
    const std::uint8_t flips = report.buttons ^ held_;
    for (int i = 0; i < capture::ButtonCount; ++i) {
        const auto b = Button(i);
        const std::uint8_t bit = capture::ButtonBit(b);
        if (flips & bit)
            change(b, (report.buttons & bit) != 0, report.timeUs,
                   !afterLoss && (report.changed & bit) != 0, afterLoss);
    }
    held_ = report.buttons;
    if (report.wheel != 0 || report.wheelHiRes != 0)
        turn(report, afterLoss);
}

void ButtonTiming::change(Button b, bool down, std::int64_t timeUs, bool timeKnown,
                          bool afterLoss) {
    State& state = state_[std::size_t(b)];
    ButtonStats& stats = buttons_[std::size_t(b)];
    ButtonEvent event;
    event.timeUs = timeUs;
    event.kind = down ? EventKind::Press : EventKind::Release;
    event.button = b;
    event.afterLoss = afterLoss;

    const std::int64_t previousUs = down ? state.upUs : state.downUs;
    // A time earlier than the one measured from gives no duration, not a negative one.
    if (timeKnown && previousUs != Unmeasured && timeUs >= previousUs)
        event.sinceUs = timeUs - previousUs;

    if (down) {
        ++stats.presses;
        if (event.sinceUs != Unmeasured) {
            stats.lastGapUs = event.sinceUs;
            KeepShortest(stats.minGapUs, event.sinceUs);
            if (event.sinceUs <= chatterUs_) {
                event.flagged = true;
                ++stats.chatter;
            }
        }
        // A press at an unknown time leaves downUs unmeasured, so its release gets no duration.
        state.downUs = timeKnown ? timeUs : Unmeasured;
        presses_.push_back({timeUs, b, event.flagged});
    } else {
        if (event.sinceUs != Unmeasured) {
            stats.lastPressUs = event.sinceUs;
            KeepShortest(stats.minPressUs, event.sinceUs);
            histogram_.add(event.sinceUs);
        }
        state.upUs = timeKnown ? timeUs : Unmeasured;
    }
    note(event);
}

void ButtonTiming::turn(const Report& report, bool afterLoss) {
    // Hi-res units are summed before the notch check, so a report with hi-res motion alone still
    // counts. A zero value takes the down branch and adds nothing.
    if (report.wheelHiRes > 0)
        wheel_.hiResUp += report.wheelHiRes;
    else
        wheel_.hiResDown -= report.wheelHiRes;
    if (report.wheel == 0)
        return;

    const int direction = report.wheel > 0 ? 1 : -1;
    ButtonEvent event;
    event.timeUs = report.timeUs;
    event.kind = direction > 0 ? EventKind::WheelUp : EventKind::WheelDown;
    event.notches = report.wheel;
    event.afterLoss = afterLoss;
    if (!afterLoss && wheelSinceUs_ != Unmeasured && report.timeUs >= wheelSinceUs_) {
        event.sinceUs = report.timeUs - wheelSinceUs_;
        // One report turning back by several notches is one reversal.
        if (direction != wheel_.lastDirection && event.sinceUs <= chatterUs_) {
            event.flagged = true;
            ++wheel_.reversals;
        }
    }
    if (direction > 0)
        wheel_.up += std::uint32_t(report.wheel);
    else
        wheel_.down += std::uint32_t(-std::int64_t(report.wheel));
    wheel_.lastDirection = direction;
    wheel_.lastTimeUs = report.timeUs;
    // After a loss, the next notch has nothing to measure a reversal from.
    wheelSinceUs_ = afterLoss ? Unmeasured : report.timeUs;
    note(event);
}

void ButtonTiming::note(const ButtonEvent& event) {
    // Drops the oldest event when full, so the log holds only the newest logCapacity_ events.
    if (log_.size() == logCapacity_)
        log_.pop_front();
    log_.push_back(event);
}

} // namespace analysis
