#pragma once

#include "capture/device_info.h"
#include "capture/event_decoder.h"
#include "capture/recording_error.h"
#include "capture/report.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

namespace capture {

// What to do with a recording as it is read; every member may be left empty.
struct RecordingConsumer {
    // The device the header describes, before the first report.
    std::function<void(const DeviceInfo&)> device;
    // The reports in file order, a batch at a time.
    std::function<void(std::span<const Report>)> reports;
    // After each batch: the bytes read so far and the file's size, -1 for a
    // pipe, whose length is never known beforehand.
    std::function<void(std::uint64_t read, long long size)> progress;
    // Looked at between batches; set, the reading stops as cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Which of the file's devices to read, counted from 1; 0 lets the file
    // decide (RecordingParser).
    unsigned chosen = 0;
    // After the last batch of a reading that neither failed nor was
    // cancelled: what the decoder counted, among them every loss (a report
    // holds its count of them only up to 255).
    std::function<void(const DecoderCounts&)> decoded;
};

// Reads the recording at `path` (a name as bytes, see OpenRecordingToRead:
// only a regular file or a pipe; evemu or libinput record, told from the
// content) as a stream, so a recording of any length needs the same memory. Both the window's loader
// and the command line read recordings through this.
RecordingError ReadRecordingFile(const char* path, const RecordingConsumer& consumer);

} // namespace capture
