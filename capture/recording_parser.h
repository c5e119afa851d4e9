#pragma once

#include "capture/byte_stream.h"
#include "capture/device_info.h"
#include "capture/event_decoder.h"
#include "capture/recording_error.h"
#include "capture/report.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace capture {

// The format of a recording from its first lines: a first line
// "# libinput record", or a first line that is not a comment beginning with
// one of the top-level keys of that YAML, is a libinput record; anything
// else goes to the evemu reader, which says whether it is a recording.
RecordingFormat DetectFormat(std::string_view head);

// Reads a recording in either format as reports, the format recognised from
// the content (DetectFormat on its first bytes), so that every place that
// opens a recording opens both. `chosen` picks one of the file's devices,
// counted from 1; 0 lets the file decide (an evemu recording holds one).
class RecordingParser {
public:
    // Bytes read to recognise the format before it is decided for evemu.
    static constexpr std::size_t DetectLimit = 65536;

    explicit RecordingParser(ByteSource source, unsigned chosen = 0);
    ~RecordingParser();
    RecordingParser(const RecordingParser&) = delete;
    RecordingParser& operator=(const RecordingParser&) = delete;

    // As EvemuReader's; false on an error.
    bool readHeader();
    const DeviceInfo& device() const;
    std::size_t nextReports(std::vector<Report>& out, std::size_t max);

    RecordingFormat format() const;
    // Why the reading stopped early; osError stays 0 (the caller knows the
    // errno): readFailed() says the byte source failed.
    RecordingError error() const;
    bool readFailed() const;
    // What the decoder counted so far, every loss among them (a report holds
    // its count of them only up to 255).
    const DecoderCounts& decoderCounts() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace capture
