#pragma once

#include "capture/event_joiner.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace capture {

// What the decoder has seen so far, so that nothing it leaves out is silent.
struct DecoderCounts {
    std::uint64_t events = 0;  // whole records taken in
    std::uint64_t reports = 0; // reports given out, unterminated ones included
    // Reports whose frame held no event at all (a SYN_REPORT right after
    // another one); they are reports all the same, see EventDecoder.
    std::uint64_t emptyReports = 0;
    std::uint64_t losses = 0; // SYN_DROPPED events
    // Events thrown away with a loss: the part of the frame before the
    // SYN_DROPPED and what follows it up to the SYN_REPORT that ends the
    // discard (that SYN_REPORT itself not counted).
    std::uint64_t discarded = 0;
    // Events of types or codes a report does not hold (MSC_SCAN, REL_Z, keys
    // outside BTN_LEFT..BTN_TASK, key repeats, SYN_MT_REPORT, ...).
    std::uint64_t ignored = 0;
    std::uint64_t timeWentBack = 0; // reports flagged TimeWentBack
};

// Turns the kernel's stream of input events into reports, one per
// SYN_REPORT frame. The frame's time is the SYN_REPORT's stamp; relative
// motion and wheel events are summed over the frame (a driver may split one
// device report into several events of the same code); the wheel's notches
// and its high-resolution units are kept apart because a device sends both
// for one turn; the buttons BTN_LEFT..BTN_TASK are tracked as a state plus
// the mask of buttons that an event of the frame touched (the input core
// passes a key event only when the key's state changes, so every press or
// release is a change); MSC_TIMESTAMP is kept raw with flag::DeviceTime.
//
// The rules for streams that are not tidy:
// - Empty frames: a SYN_REPORT with nothing since the previous one is still
//   a report, with no motion and no change. A report-rate measurement counts
//   the device's reports, and a device that reports "nothing moved" has
//   reported; dropping such frames would make a still mouse look slower. The
//   kernel itself never passes an empty frame, so they come from recordings
//   and are counted in DecoderCounts::emptyReports. Frames holding only
//   events the report does not keep (MSC_SCAN alone, a macro key) are
//   reports for the same reason.
// - SYN_DROPPED: the kernel's buffer overflowed and events are gone. It is
//   counted, every event up to and including the next SYN_REPORT is thrown
//   away (that frame is incomplete), and the report after it carries
//   flag::AfterLoss and the number of SYN_DROPPED events (a second one can
//   come before the discard ends). At that SYN_REPORT the decoder asks its
//   owner for the buttons as the device holds them now (the button reader;
//   EVIOCGKEY at the device's edge): buttons whose state differs from what
//   the decoder had are marked changed in the AfterLoss report, so a lost
//   release never leaves a button held. Without a reader (a recording) the
//   state is kept. A stream that ends inside a discard, or right after one,
//   gives at flush() a report with nothing in it but flag::Unterminated,
//   flag::AfterLoss, its losses and the time of the last SYN_DROPPED, so
//   that no loss goes uncounted.
// - A frame without its SYN_REPORT at the end of a stream stays pending
//   until flush(), which gives it with flag::Unterminated and the time of its
//   last event. A stream of events is never cut short by a read: records
//   split between two byte chunks are joined.
// - Time going backwards (a frame earlier than the previous one): the report
//   keeps the kernel's time and carries flag::TimeWentBack.
// - Unknown types and codes are ignored and counted; the frame they are in
//   is still a report. Sums beyond the 32-bit fields of a report are held at
//   the limit (only damaged input can reach them).
class EventDecoder {
public:
    // Gives the device's button state now (bit i = BTN_LEFT + i), or nothing
    // when it cannot be read (the device is gone).
    using ButtonReader = std::function<std::optional<std::uint8_t>()>;

    explicit EventDecoder(ButtonReader readButtons = {});

    // Takes one event; true when it completed a report, then in report().
    bool push(const InputEvent& event);
    const Report& report() const { return out_; }

    // Decodes events in order and appends the reports they complete.
    void feed(std::span<const InputEvent> events, std::vector<Report>& out);
    // Same for raw bytes in the kernel's 24-byte layout. A chunk may end in
    // the middle of a record: the part is kept and joined to the next chunk.
    void feed(std::span<const std::byte> bytes, std::vector<Report>& out);

    // Ends the stream: a pending frame with events (or with the part of a
    // record, which is dropped and counted as ignored), or a discard still
    // open, is given out with flag::Unterminated. The decoder then starts
    // afresh, keeping the button state and the counts.
    std::optional<Report> flush();

    // Sets the button state (the device's own state when a reader of a live
    // device starts), without making a report.
    void setButtons(std::uint8_t buttons) { buttons_ = frameStartButtons_ = buttons; }
    std::uint8_t buttons() const { return buttons_; }
    // True between a SYN_DROPPED and the SYN_REPORT that ends the discard.
    bool discarding() const { return discarding_; }
    // Bytes of a record held back until the rest of it arrives.
    std::size_t partialBytes() const { return joiner_.partialBytes(); }
    const DecoderCounts& counts() const { return counts_; }

private:
    void beginFrame();
    void finishFrame(std::int64_t timeUs, std::uint8_t extraFlags);
    void resync();
    void noteLoss(std::int64_t timeUs);

    ButtonReader readButtons_;
    Report out_;
    // Sums of the frame in progress, wide so that no sum can overflow.
    std::int64_t dx_ = 0, dy_ = 0, wheel_ = 0, hwheel_ = 0, wheelHiRes_ = 0, hwheelHiRes_ = 0;
    std::uint32_t deviceTime_ = 0;
    std::uint8_t buttons_ = 0;
    std::uint8_t changed_ = 0;
    std::uint8_t frameFlags_ = 0;
    // Buttons that the state read back after a loss changed, for the report
    // after it.
    std::uint8_t lossChanged_ = 0;
    std::uint8_t frameStartButtons_ = 0;
    std::uint32_t frameEvents_ = 0;
    std::int64_t lastEventUs_ = 0;
    std::int64_t previousReportUs_ = 0;
    bool haveReport_ = false;
    bool discarding_ = false;
    bool afterLoss_ = false;
    // SYN_DROPPED events since the last report, and the newest one's time.
    std::uint32_t pendingLosses_ = 0;
    std::int64_t lossUs_ = 0;
    DecoderCounts counts_;
    EventJoiner joiner_;
};

// Turns a device's 32-bit MSC_TIMESTAMP into 64-bit microseconds: the raw
// value plus 2^32 for every wrap seen so far. The device clock wraps every
// 71.6 minutes, so each stamp is taken as the first one at or after the
// previous stamp; a silence of more than one wrap cannot be seen in the raw
// values, and the program's own clock must tell it.
class DeviceClock {
public:
    std::int64_t unwrapUs(std::uint32_t rawUs);

private:
    std::int64_t totalUs_ = 0;
    std::uint32_t lastRawUs_ = 0;
    bool started_ = false;
};

} // namespace capture
