#pragma once

#include "capture/device_info.h"
#include "capture/recording_error.h"
#include "capture/report.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace capture {

class EvemuReader;

// An evemu recording read report by report at the caller's pace, so that
// two recordings can be read side by side in time order with the memory of
// one batch each (ReadRecordingFile hands a whole file to its consumer).
class RecordingStream {
public:
    // Opens `path` (a name as bytes; only a regular file or a pipe) and reads
    // its header; error() says whether that failed.
    explicit RecordingStream(const char* path);
    ~RecordingStream();
    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;

    const DeviceInfo& device() const;
    // The next report without taking it; nullptr at the end or on an error.
    const Report* peek();
    // Takes the report peek() gave.
    void pop();
    RecordingError error() const;

private:
    bool fill();

    int fd_ = -1;
    int readError_ = 0;
    std::unique_ptr<EvemuReader> reader_;
    std::vector<Report> batch_;
    std::size_t at_ = 0;
    RecordingError openError_;
    DeviceInfo none_;
};

} // namespace capture
