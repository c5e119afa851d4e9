#pragma once

#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace analysis {

// The chatter threshold: a press that follows the release of the same button
// this soon or sooner is a bounce of the switch, not a second click. A
// person's fastest deliberate double click leaves about 60 ms between
// release and press; a bouncing contact, a few.
inline constexpr std::int64_t DefaultChatterUs = 30'000;
inline constexpr std::int64_t MinChatterUs = 5'000;
inline constexpr std::int64_t MaxChatterUs = 100'000;

// A duration that could not be measured: nothing came before, or events
// were lost in between.
inline constexpr std::int64_t Unmeasured = -1;

struct ButtonStats {
    std::uint32_t presses = 0;
    std::uint32_t chatter = 0;
    // Down to up, of the newest measured press and the shortest one.
    std::int64_t lastPressUs = Unmeasured;
    std::int64_t minPressUs = Unmeasured;
    // Up to the next down, newest and shortest.
    std::int64_t lastGapUs = Unmeasured;
    std::int64_t minGapUs = Unmeasured;
};

struct WheelStats {
    // Notches away from the user (up) and towards the user (down).
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    // High-resolution units each way, 120 a notch; zero where the device
    // sends none.
    std::int64_t hiResUp = 0;
    std::int64_t hiResDown = 0;
    // Notches against the direction of the previous one, within the threshold.
    std::uint32_t reversals = 0;
    std::int64_t lastTimeUs = Unmeasured;
    int lastDirection = 0; // +1 up, -1 down, 0 before the first notch
};

enum class EventKind : std::uint8_t { Press, Release, WheelUp, WheelDown };

// One line of the event log.
struct ButtonEvent {
    std::int64_t timeUs = 0;
    // Since the previous event of the same button (for a press the gap, for
    // a release the press's duration) or of the wheel; Unmeasured when there
    // is none to go by.
    std::int64_t sinceUs = Unmeasured;
    std::int32_t notches = 0; // wheel events only
    EventKind kind = EventKind::Press;
    capture::Button button = capture::Button::Left; // presses and releases only
    // A press flagged as chatter, a wheel notch flagged as a reversal.
    bool flagged = false;
    // The event came with the first report after a loss: when it happened
    // between the two reports is unknown.
    bool afterLoss = false;
};

// Every press, in order, for matching one source's presses to another's.
struct Press {
    std::int64_t timeUs = 0;
    capture::Button button = capture::Button::Left;
    bool chatter = false;
};

// Measured press durations of every button in bins of 5 ms up to 250 ms;
// longer holds share the last bin.
struct PressHistogram {
    static constexpr std::int64_t BinUs = 5'000;
    static constexpr std::size_t Bins = 51;
    std::array<std::uint32_t, Bins> counts{};

    void add(std::int64_t durationUs);
};

// Button and wheel timing of one source (a device's reports or a window's
// events), fed report by report in time order.
//
// Losses: a report flagged AfterLoss follows events the kernel dropped, so
// the buttons it shows changed at some unknown moment since the report
// before. A change seen there still counts (a press is a press), but any
// duration or gap that begins, ends or spans the lost stretch is left
// unmeasured and such a press is never flagged as chatter: a bounce might
// have been lost, and a wrong time could fake one. The same holds for a
// button found down or up without its change being reported (the first
// report of a recording started while the button was held), and for wheel
// reversals across a loss.
class ButtonTiming {
public:
    static constexpr std::size_t DefaultLogCapacity = 200;

    // The threshold is clamped to [MinChatterUs, MaxChatterUs].
    explicit ButtonTiming(std::int64_t chatterUs = DefaultChatterUs,
                          std::size_t logCapacity = DefaultLogCapacity);

    void add(const capture::Report& report);

    // Whether a report means anything here: a button change, a wheel turn or
    // a loss. A caller that keeps reports to replay them under another
    // threshold needs only these.
    static bool Relevant(const capture::Report& report);

    std::int64_t chatterUs() const { return chatterUs_; }
    const ButtonStats& button(capture::Button b) const { return buttons_[std::size_t(b)]; }
    const WheelStats& wheel() const { return wheel_; }
    // Reports that followed a loss.
    std::uint32_t losses() const { return losses_; }
    // The buttons down after the newest report.
    std::uint8_t held() const { return held_; }
    // The newest events, oldest first.
    const std::deque<ButtonEvent>& log() const { return log_; }
    const std::vector<Press>& presses() const { return presses_; }
    const PressHistogram& histogram() const { return histogram_; }

private:
    struct State {
        std::int64_t downUs = Unmeasured; // when the current press began
        std::int64_t upUs = Unmeasured;   // when the previous press ended
    };

    void change(capture::Button b, bool down, std::int64_t timeUs, bool timeKnown, bool afterLoss);
    void turn(const capture::Report& report, bool afterLoss);
    void note(const ButtonEvent& event);

    std::int64_t chatterUs_;
    std::size_t logCapacity_;
    std::array<ButtonStats, capture::ButtonCount> buttons_{};
    std::array<State, capture::ButtonCount> state_{};
    WheelStats wheel_;
    std::uint32_t losses_ = 0;
    std::uint8_t held_ = 0;
    // The newest notch that a reversal may be measured from.
    std::int64_t wheelSinceUs_ = Unmeasured;
    std::deque<ButtonEvent> log_;
    std::vector<Press> presses_;
    PressHistogram histogram_;
};

} // namespace analysis
