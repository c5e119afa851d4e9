#pragma once

#include "capture/byte_stream.h"
#include "capture/device_info.h"
#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace capture {

// Why a libinput record file could not be read to its end.
enum class LibinputError : std::uint8_t {
    None,
    Read,         // the byte source failed
    BadYaml,      // not YAML at all, or nested deeper than MaxDepth
    BadEvent,     // an evdev entry that is not [sec, usec, type, code, value]
    BadHeader,    // a version other than 1, or a device description that does not parse
    LineTooLong,  // a line longer than MaxLineLength
    NotRecording, // YAML, but without the devices of a libinput record
};

// Why no device of a recording could be read: these need the user's choice
// (the command line's --device N, the analysis tab's chooser).
enum class ChoiceError : std::uint8_t {
    None,
    SeveralMice,  // more than one mouse and none chosen
    NoMouse,      // none of the devices is a mouse and none chosen
    NoSuchDevice, // the chosen number is beyond the file's devices
};

// One device of a recording, as its description says.
struct RecordedDevice {
    std::string name;
    bool mouse = false;
};

// Reads the YAML that `libinput record` writes ("# libinput record",
// version 1) as a stream through libyaml's event parser, in constant memory
// for a recording of any length. Of the file's devices one is read: the one
// chosen (counted from 1 in file order), or with none chosen the one mouse
// among them. A mouse has relative X and Y motion and is not called a
// keyboard or a device with keys by udev (the rule the live capture keeps);
// the events of every other device are parsed and left. The description of
// the device read fills device(): name, ids, the codes it sends, its
// properties and, from the HID report descriptor libinput records under
// `hid:`, the motion fields' ranges. The times are those libinput gives,
// counted from the file's first event.
class LibinputReader {
public:
    static constexpr std::size_t MaxLineLength = 65536;
    static constexpr int MaxDepth = 16;

    // `chosen` is a device's number counted from 1; 0 lets the file decide.
    explicit LibinputReader(ByteSource source, unsigned chosen = 0);
    ~LibinputReader();
    LibinputReader(const LibinputReader&) = delete;
    LibinputReader& operator=(const LibinputReader&) = delete;

    // Reads up to the first event of the device to read. False on an error.
    // Called by the first nextEvent() or nextReports() if not called before.
    bool readHeader();
    // The device read; empty before readHeader() found it.
    const DeviceInfo& device() const;

    bool nextEvent(InputEvent& event);
    // As EvemuReader::nextReports().
    std::size_t nextReports(std::vector<Report>& out, std::size_t max);
    const EventDecoder& decoder() const;

    LibinputError error() const;
    // The 1-based line of the error; 0 with LibinputError::None or Read.
    std::uint64_t errorLine() const;
    // Known once the reading has ended without another error.
    ChoiceError choiceError() const;
    // The devices met so far in file order: all of them once reading ended.
    const std::vector<RecordedDevice>& devices() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace capture
