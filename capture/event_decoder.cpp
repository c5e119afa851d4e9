#include "capture/event_decoder.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace capture {

namespace {

using Limits64 = std::numeric_limits<std::int64_t>;

std::int32_t Clamp32(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The event's stamp in microseconds. Bytes from a damaged source may hold
// any seconds at all; those stamps stop at the ends of the range instead of
// overflowing.
std::int64_t StampUs(const InputEvent& ev) {
    std::int64_t us = 0;
    if (__builtin_mul_overflow(ev.sec, std::int64_t{1000000}, &us))
        return ev.sec < 0 ? Limits64::min() : Limits64::max();
    std::int64_t sum = 0;
    if (__builtin_add_overflow(us, ev.usec, &sum))
        return ev.usec < 0 ? Limits64::min() : Limits64::max();
    return sum;
}

} // namespace

EventDecoder::EventDecoder(ButtonReader readButtons) : readButtons_(std::move(readButtons)) {}

bool EventDecoder::push(const InputEvent& ev) {
    ++counts_.events;
    if (discarding_) {
        if (ev.type == EV_SYN && ev.code == SYN_DROPPED) {
            noteLoss(StampUs(ev));
        } else if (ev.type == EV_SYN && ev.code == SYN_REPORT) {
            discarding_ = false;
            resync();
        } else {
            ++counts_.discarded;
        }
        return false;
    }
    const std::int64_t timeUs = StampUs(ev);
    switch (ev.type) {
    case EV_SYN:
        if (ev.code == SYN_REPORT) {
            finishFrame(timeUs, 0);
            return true;
        }
        if (ev.code == SYN_DROPPED) {
            noteLoss(timeUs);
            counts_.discarded += frameEvents_;
            // The frame's key events go with the rest of it; the state read
            // back from the device (or the next key events) puts them right.
            buttons_ = frameStartButtons_;
            beginFrame();
            discarding_ = true;
            return false;
        }
        ++counts_.ignored;
        break;
    case EV_REL:
        switch (ev.code) {
        case REL_X:
            dx_ += ev.value;
            break;
        case REL_Y:
            dy_ += ev.value;
            break;
        case REL_WHEEL:
            wheel_ += ev.value;
            break;
        case REL_HWHEEL:
            hwheel_ += ev.value;
            break;
        case REL_WHEEL_HI_RES:
            wheelHiRes_ += ev.value;
            break;
        case REL_HWHEEL_HI_RES:
            hwheelHiRes_ += ev.value;
            break;
        default:
            ++counts_.ignored;
            break;
        }
        break;
    case EV_KEY:
        // Value 2 is autorepeat, which a button does not have.
        if (ev.code >= BTN_LEFT && ev.code < BTN_LEFT + ButtonCount &&
            (ev.value == 0 || ev.value == 1)) {
            const auto bit = std::uint8_t(1u << (ev.code - BTN_LEFT));
            changed_ |= bit;
            buttons_ = ev.value ? std::uint8_t(buttons_ | bit) : std::uint8_t(buttons_ & ~bit);
        } else {
            ++counts_.ignored;
        }
        break;
    case EV_MSC:
        if (ev.code == MSC_TIMESTAMP) {
            deviceTime_ = std::uint32_t(ev.value);
            frameFlags_ |= flag::DeviceTime;
        } else {
            ++counts_.ignored;
        }
        break;
    default:
        ++counts_.ignored;
        break;
    }
    ++frameEvents_;
    lastEventUs_ = timeUs;
    return false;
}

void EventDecoder::feed(std::span<const InputEvent> events, std::vector<Report>& out) {
    for (const InputEvent& ev : events)
        if (push(ev))
            out.push_back(out_);
}

void EventDecoder::feed(std::span<const std::byte> bytes, std::vector<Report>& out) {
    joiner_.feed(bytes, [&](const InputEvent& ev) {
        if (push(ev))
            out.push_back(out_);
    });
}

std::optional<Report> EventDecoder::flush() {
    if (joiner_.partialBytes() > 0) {
        ++counts_.ignored;
        joiner_.clear();
    }
    if (discarding_) {
        discarding_ = false;
        resync();
    }
    // Losses with no frame after them (the stream ended inside the discard
    // or right after it) are given as a report at the last loss's time, so
    // that whoever counts losses from reports sees them and how long the
    // stream was blind.
    if (frameEvents_ == 0 && pendingLosses_ == 0)
        return std::nullopt;
    finishFrame(frameEvents_ > 0 ? lastEventUs_ : lossUs_, flag::Unterminated);
    return out_;
}

void EventDecoder::beginFrame() {
    dx_ = dy_ = wheel_ = hwheel_ = wheelHiRes_ = hwheelHiRes_ = 0;
    deviceTime_ = 0;
    changed_ = 0;
    frameFlags_ = 0;
    frameEvents_ = 0;
    frameStartButtons_ = buttons_;
}

void EventDecoder::finishFrame(std::int64_t timeUs, std::uint8_t extraFlags) {
    out_.timeUs = timeUs;
    out_.dx = Clamp32(dx_);
    out_.dy = Clamp32(dy_);
    out_.wheel = Clamp32(wheel_);
    out_.hwheel = Clamp32(hwheel_);
    out_.wheelHiRes = Clamp32(wheelHiRes_);
    out_.hwheelHiRes = Clamp32(hwheelHiRes_);
    out_.deviceTimeUs = deviceTime_;
    out_.buttons = buttons_;
    out_.changed = changed_ | lossChanged_;
    out_.flags = frameFlags_ | extraFlags;
    out_.losses = std::uint8_t(std::min<std::uint32_t>(pendingLosses_, 255));
    if (afterLoss_)
        out_.flags |= flag::AfterLoss;
    if (haveReport_ && timeUs < previousReportUs_) {
        out_.flags |= flag::TimeWentBack;
        ++counts_.timeWentBack;
    }
    // The report that ends a stream inside a loss has no events either, but
    // it stands for the loss, not for an empty frame.
    if (frameEvents_ == 0 && !(extraFlags & flag::Unterminated))
        ++counts_.emptyReports;
    ++counts_.reports;
    previousReportUs_ = timeUs;
    haveReport_ = true;
    afterLoss_ = false;
    pendingLosses_ = 0;
    lossChanged_ = 0;
    beginFrame();
}

void EventDecoder::noteLoss(std::int64_t timeUs) {
    ++counts_.losses;
    ++pendingLosses_;
    lossUs_ = timeUs;
}

void EventDecoder::resync() {
    afterLoss_ = true;
    if (!readButtons_)
        return;
    if (const std::optional<std::uint8_t> now = readButtons_()) {
        lossChanged_ |= std::uint8_t(buttons_ ^ *now);
        buttons_ = *now;
        frameStartButtons_ = buttons_;
    }
}

std::int64_t DeviceClock::unwrapUs(std::uint32_t rawUs) {
    if (!started_) {
        totalUs_ = rawUs;
        started_ = true;
    } else {
        totalUs_ += std::uint32_t(rawUs - lastRawUs_);
    }
    lastRawUs_ = rawUs;
    return totalUs_;
}

} // namespace capture
