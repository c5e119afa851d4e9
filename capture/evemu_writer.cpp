/*
 * Turns a device description and a stream of raw events or decoded reports into evemu text lines.
 * Each line is appended to buffer_, and the buffer goes to the sink once it reaches SpillAt bytes,
 * on flush() and on destruction. The header lines come from writeHeader(), the E: lines from
 * writeEvent() and writeReport() through put(). Errors stick: once error_ is set, put() and
 * spill() refuse, so later writes return false. buttons_ carries the button state from one report
 * to the next, so only changes are written.
 */
#include "capture/evemu_writer.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace capture {

namespace {

// Buffered text goes to the sink once it reaches 64 KiB; the constructor reserves twice that, so
// appends made just under the mark rarely grow the string.
constexpr std::size_t SpillAt = 1 << 16;

// The mask lines of the types the kernel answers EVIOCGBIT for, each as
// many bytes as a 64-bit kernel gives (whole longs): evemu-record writes the
// same lines, and evemu-device needs every kept bit to rebuild the device.
struct MaskLine {
    std::uint16_t type;
    std::size_t bytes;
};
// EV_KEY's 96 bytes come out as twelve B: lines and EV_FF's 16 as two; every other type gets a
// single line of 8 bytes.
constexpr MaskLine MaskLines[] = {{EV_SYN, 8}, {EV_KEY, 96}, {EV_REL, 8}, {EV_ABS, 8}, {EV_MSC, 8},
                                  {EV_SW, 8},  {EV_LED, 8},  {EV_SND, 8}, {EV_FF, 16}};

// Always two lowercase digits: v = 0x5 gives "05", and bits above the low byte are dropped.
void AppendHex2(std::string& out, unsigned v) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += Digits[(v >> 4) & 15];
    out += Digits[v & 15];
}

// Four digits, high byte first: 0x46d gives "046d", the padded width that the reader's FastHex4
// takes without its loop.
void AppendHex4(std::string& out, unsigned v) {
    AppendHex2(out, (v >> 8) & 0xff);
    AppendHex2(out, v & 0xff);
}

template <class Int> void AppendDecimal(std::string& out, Int v) {
    // 24 bytes hold any 64-bit integer in decimal with its sign (at most 20), so to_chars cannot
    // run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// A name is one line of the format: line breaks in it would end it early.
std::string OneLine(std::string name) {
    for (char& c : name)
        if (c == '\n' || c == '\r')
            c = ' ';
    return name;
}

void AppendRange(std::string& out, std::string_view axes, const MotionRange& range) {
    out += "# kestovan: ";
    out += axes;
    out += "-range ";
    AppendDecimal(out, range.min);
    out += ' ';
    AppendDecimal(out, range.max);
    out += ' ';
    AppendDecimal(out, range.bits);
    out += " descriptor\n";
}

// What the kernel's events do not say but the analyses need: the motion
// fields' ranges and the clock of the stamps.
void AppendNotes(std::string& out, const DeviceInfo& device) {
    const MotionFields& m = device.motion;
    // Equal ranges go out as one xy line, which the reader puts back into both axes; otherwise
    // each known axis gets its own line, and an unknown axis gets none.
    if (m.x && m.y && *m.x == *m.y) {
        AppendRange(out, "xy", *m.x);
    } else {
        if (m.x)
            AppendRange(out, "x", *m.x);
        if (m.y)
            AppendRange(out, "y", *m.y);
    }
    if (device.clock != StampClock::Unknown) {
        out += "# kestovan: clock ";
        out += device.clock == StampClock::Monotonic ? "monotonic" : "realtime";
        out += '\n';
    }
}

} // namespace

EvemuWriter::EvemuWriter(ByteSink sink) : sink_(std::move(sink)) {
    buffer_.reserve(SpillAt * 2);
}

EvemuWriter::~EvemuWriter() {
    // Whatever is still buffered reaches the sink here, but a failure at this point can no longer
    // be reported.
    flush();
}

bool EvemuWriter::writeHeader(const DeviceInfo& device) {
    if (error_ != Error::None)
        return false;
    const std::string name = OneLine(device.name);
    buffer_ += "# EVEMU 1.3\n# Input device name: \"";
    buffer_ += name;
    buffer_ += "\"\n# Input device ID: bus 0x";
    AppendHex4(buffer_, device.bus);
    buffer_ += " vendor 0x";
    AppendHex4(buffer_, device.vendor);
    buffer_ += " product 0x";
    AppendHex4(buffer_, device.product);
    buffer_ += " version 0x";
    AppendHex4(buffer_, device.version);
    buffer_ += "\n# Recorded by kestovan\n";
    AppendNotes(buffer_, device);
    buffer_ += "N: ";
    buffer_ += name;
    buffer_ += "\nI: ";
    AppendHex4(buffer_, device.bus);
    buffer_ += ' ';
    AppendHex4(buffer_, device.vendor);
    buffer_ += ' ';
    AppendHex4(buffer_, device.product);
    buffer_ += ' ';
    AppendHex4(buffer_, device.version);
    buffer_ += "\nP:";
    for (std::uint8_t byte : device.caps.properties) {
        buffer_ += ' ';
        AppendHex2(buffer_, byte);
    }
    buffer_ += '\n';
    for (const MaskLine& line : MaskLines) {
        const std::span<const std::uint8_t> mask = device.caps.mask(line.type);
        // Mask bytes past what caps.mask() holds for a type are written as 00, so every line has
        // exactly eight.
        for (std::size_t at = 0; at < line.bytes; at += 8) {
            buffer_ += "B: ";
            AppendHex2(buffer_, line.type);
            for (std::size_t i = at; i < at + 8; ++i) {
                buffer_ += ' ';
                AppendHex2(buffer_, i < mask.size() ? mask[i] : 0);
            }
            buffer_ += '\n';
        }
    }
    return spill();
}

bool EvemuWriter::writeEvent(const InputEvent& ev) {
    return put(ev.sec, ev.usec, ev.type, ev.code, ev.value) && spill();
}

bool EvemuWriter::writeReport(const Report& r) {
    // A negative time would split into a negative remainder (-1 gives 0 s and -1 us), so it is
    // refused with BadTime before anything is appended.
    if (r.timeUs < 0) {
        if (error_ == Error::None)
            error_ = Error::BadTime;
        return false;
    }
    // timeUs 1234567 gives sec 1 and usec 234567, the stamp shared by every line of this report.
    const std::int64_t sec = r.timeUs / 1000000;
    const std::int64_t usec = r.timeUs % 1000000;
    const auto at = [&](std::uint16_t type, std::uint16_t code, std::int32_t value) {
        return put(sec, usec, type, code, value);
    };
    // A button gets a line when the report marks it changed or when it differs from the last
    // report written: buttons_ 0b001, buttons 0b011 and changed 0 give keys 0b010, so one line for
    // BTN_LEFT+1 with value 1.
    const std::uint8_t keys = r.changed | (r.buttons ^ buttons_);
    const std::pair<std::uint16_t, std::int32_t> axes[] = {
        {REL_X, r.dx},          {REL_Y, r.dy},
        {REL_WHEEL, r.wheel},   {REL_WHEEL_HI_RES, r.wheelHiRes},
        {REL_HWHEEL, r.hwheel}, {REL_HWHEEL_HI_RES, r.hwheelHiRes}};
    const bool holdsEvents = keys != 0 || (r.flags & flag::DeviceTime) ||
                             std::ranges::any_of(axes, [](const auto& a) { return a.second != 0; });
    bool ok = true;
    if (r.flags & flag::AfterLoss) {
        // At least one SYN_DROPPED line even when losses is 0.
        for (int i = 0; i < std::max(1, int(r.losses)); ++i)
            ok = ok && at(EV_SYN, SYN_DROPPED, 0);
        // A stream that ended inside the discard stays inside it, so that a
        // reader gives the same loss-only report back.
        if (holdsEvents || !(r.flags & flag::Unterminated))
            ok = ok && at(EV_SYN, SYN_REPORT, 0);
    }
    if (r.flags & flag::DeviceTime)
        ok = ok && at(EV_MSC, MSC_TIMESTAMP, std::int32_t(r.deviceTimeUs));
    for (int i = 0; i < ButtonCount; ++i)
        if (keys >> i & 1)
            ok = ok && at(EV_KEY, std::uint16_t(BTN_LEFT + i), r.buttons >> i & 1);
    // Taken as the new state even when a put failed, so the next report is compared against this
    // one.
    buttons_ = r.buttons;
    for (const auto& [code, value] : axes)
        if (value != 0)
            ok = ok && at(EV_REL, code, value);
    if (!(r.flags & flag::Unterminated))
        ok = ok && at(EV_SYN, SYN_REPORT, 0);
    return ok && spill();
}

bool EvemuWriter::flush() {
    if (error_ == Error::Write)
        return false;
    // The buffer is cleared even when the sink fails; Error::Write then makes every later flush()
    // return false at once. With BadTime set, the text still reaches the sink but false comes
    // back.
    if (!buffer_.empty() && !sink_(buffer_))
        error_ = Error::Write;
    buffer_.clear();
    return error_ == Error::None;
}

bool EvemuWriter::put(std::int64_t sec, std::int64_t usec, std::uint16_t type, std::uint16_t code,
                      std::int32_t value) {
    if (error_ != Error::None)
        return false;
    // usec must fit the exactly six digits written below.
    if (sec < 0 || usec < 0 || usec > 999999) {
        error_ = Error::BadTime;
        return false;
    }
    buffer_ += "E: ";
    AppendDecimal(buffer_, sec);
    char frac[8];
    frac[0] = '.';
    // Filled from the last digit back, so usec 5042 becomes ".005042 ", keeping its leading zeros
    // and the blank after it.
    for (int i = 6; i >= 1; --i) {
        frac[i] = char('0' + usec % 10);
        usec /= 10;
    }
    frac[7] = ' ';
    buffer_.append(frac, 8);
    AppendHex4(buffer_, type);
    buffer_ += ' ';
    AppendHex4(buffer_, code);
    buffer_ += ' ';
    AppendDecimal(buffer_, value);
    buffer_ += '\n';
    return true;
}

bool EvemuWriter::spill() {
    if (error_ != Error::None)
        return false;
    return buffer_.size() < SpillAt || flush();
}

} // namespace capture
