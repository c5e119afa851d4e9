#pragma once

#include "capture/byte_stream.h"
#include "capture/device_info.h"
#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace capture {

// Why a recording could not be read to its end.
enum class EvemuError : std::uint8_t {
    None,
    Read,         // the byte source failed
    BadEvent,     // an E: line that does not parse or whose numbers are out of range
    BadHeader,    // an I:, P: or B: line that does not parse
    LineTooLong,  // an N:, I:, P:, B: or E: line longer than MaxLineLength
    NotRecording, // no line of the format (no header, no event) by the end or in the
                  // first SearchLimit bytes
};

// Reads an evemu text recording (the format of evemu-record, "# EVEMU 1.3")
// as a stream: the bytes come in fixed pieces and each line is parsed where
// it lies, so a recording of any length is read in constant memory.
//
// Strict about what it needs: an E: line must be `E: <sec>.<usec> <type>
// <code> <value>` (seconds in decimal, exactly six digits of microseconds,
// type and code in hex of at most four digits, the value a 32-bit decimal),
// optionally followed by a # comment; anything else there stops the reading
// with EvemuError::BadEvent and the line's number. The I:, P: and B: lines
// that describe the device are held to their format the same way. Tolerant
// of the rest: comments, A:, L:, S: lines, blank lines, lines of other
// tools, and lines of any length that are none of the above are skipped
// (and counted). Header lines met after the first event are skipped too.
// The comments this program's writer adds before the first event (the
// motion fields' range, the clock; see EvemuWriter) fill the matching
// members of device(); a file without them, or with ones it cannot read,
// leaves them unknown.
// Line ends may be "\n" or "\r\n"; a last line without its end counts.
// Such a line is where a recording whose writer stopped (a full disk, a
// killed process) was cut: cutLine() gives its number. When it does not
// parse (an E: line without its value, half a header line) it is left out
// and the recording ends before it, without an error: what came before is
// whole. Anywhere else such a line is an error as above.
class EvemuReader {
public:
    static constexpr std::size_t MaxLineLength = 4096;
    // Reading gives up with EvemuError::NotRecording when the lines that
    // begin in this many first bytes hold none of the format.
    static constexpr std::uint64_t SearchLimit = std::uint64_t{1} << 20;

    explicit EvemuReader(ByteSource source);
    ~EvemuReader();
    EvemuReader(const EvemuReader&) = delete;
    EvemuReader& operator=(const EvemuReader&) = delete;

    // Reads the header, up to the first event line (which is kept for the
    // events). False on an error. Called by the first nextEvent() or
    // nextReports() if not called before.
    bool readHeader();
    // The device as the header describes it (node and sysPath empty).
    const DeviceInfo& device() const;
    // The file format's version from "# EVEMU <major>.<minor>", 0.0 when
    // the line is missing.
    int versionMajor() const;
    int versionMinor() const;

    // The next event; false at the end of the recording or on an error.
    bool nextEvent(InputEvent& event);
    // Decodes events into reports and appends up to `max` (at least 1) of
    // them to `out`; returns how many. At the end of the recording a trailing
    // frame without its SYN_REPORT is given with flag::Unterminated. 0 means
    // the end or an error.
    std::size_t nextReports(std::vector<Report>& out, std::size_t max);
    // The decoder behind nextReports(), for its counts.
    const EventDecoder& decoder() const;

    EvemuError error() const;
    // The 1-based line of the error; 0 with EvemuError::None or Read.
    std::uint64_t errorLine() const;
    // Lines read so far, and how many of them were skipped as unknown.
    std::uint64_t lines() const;
    std::uint64_t skippedLines() const;
    // The line the recording ends in without its line end, 0 when it ends
    // with a whole line (or not yet).
    std::uint64_t cutLine() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace capture
