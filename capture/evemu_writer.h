#pragma once

#include "capture/byte_stream.h"
#include "capture/device_info.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <cstdint>
#include <string>

namespace capture {

// Writes an evemu text recording that evemu-play and evemu-device accept and
// that EvemuReader reads back to the same reports:
//   # EVEMU 1.3
//   # comment lines naming the device and the program
//   # kestovan: xy-range <min> <max> <bits> descriptor
//                                                  the motion fields' range from
//                                                  the HID report descriptor
//                                                  (x-range and y-range lines
//                                                  when they differ), when known
//   # kestovan: clock monotonic|realtime           the stamps' clock, when known
//   N: <name>
//   I: <bus> <vendor> <product> <version>          4 hex digits each
//   P: <8 property bytes in hex>
//   B: <type> <8 mask bytes in hex>                one line per 8 bytes of
//                                                  each type's mask, as the
//                                                  kernel's EVIOCGBIT sizes
//   E: <sec>.<usec, 6 digits> <type, 4 hex> <code, 4 hex> <value>
// No A: lines are written: a mouse has no absolute axes and DeviceInfo
// keeps none. Output is buffered and goes to the sink in large pieces.
class EvemuWriter {
public:
    enum class Error : std::uint8_t {
        None,
        Write, // the sink failed; nothing more is written
        // A time the format cannot hold (before 0 s, or microseconds outside
        // 0..999999); nothing more is written.
        BadTime,
    };

    explicit EvemuWriter(ByteSink sink);
    // Flushes what is buffered (see flush() for the outcome).
    ~EvemuWriter();
    EvemuWriter(const EvemuWriter&) = delete;
    EvemuWriter& operator=(const EvemuWriter&) = delete;

    bool writeHeader(const DeviceInfo& device);
    // One event as it came from the device.
    bool writeEvent(const InputEvent& event);
    // The events that make up a report, all at its time: for flag::AfterLoss
    // a SYN_DROPPED per loss and a SYN_REPORT first (a reader then marks the
    // report the same way; an unterminated report holding nothing else gets
    // no SYN_REPORT, ending the stream inside the discard), MSC_TIMESTAMP
    // with flag::DeviceTime, a key event per changed button and per button
    // whose state differs from the previous report's, each motion and wheel
    // field that is not 0, then SYN_REPORT, left out for flag::Unterminated
    // (which only the last report carries).
    bool writeReport(const Report& report);
    // Hands the buffered bytes to the sink; false on an error.
    bool flush();

    Error error() const { return error_; }

private:
    bool put(std::int64_t sec, std::int64_t usec, std::uint16_t type, std::uint16_t code,
             std::int32_t value);
    bool spill();

    ByteSink sink_;
    std::string buffer_;
    std::uint8_t buttons_ = 0;
    Error error_ = Error::None;
};

} // namespace capture
