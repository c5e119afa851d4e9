#pragma once

#include "capture/device_info.h"
#include "capture/recording_error.h"
#include "capture/report.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace capture {

class RecordingParser;

// A recording (evemu or libinput record) read report by report at the caller's pace, so that
// two recordings can be read side by side in time order (ReadRecordingFile
// hands a whole file to its consumer). The text is parsed ahead on a thread
// of its own, a few batches at most, so that two streams read side by side
// parse on two cores while the caller works on a third; the memory stays
// that of those batches whatever the length.
class RecordingStream {
public:
    // Opens `path` (a name as bytes; only a regular file or a pipe) and reads
    // its header; error() says whether that failed. `chosen` as
    // RecordingConsumer::chosen.
    explicit RecordingStream(const char* path, unsigned chosen = 0);
    ~RecordingStream();
    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;

    const DeviceInfo& device() const { return device_; }
    RecordingFormat format() const { return format_; }
    // The next report without taking it; nullptr at the end or on an error.
    // Inline while the batch lasts: --compare asks for every report of both.
    const Report* peek() { return at_ < batch_.size() ? &batch_[at_] : nextBatch(); }
    // Takes the report peek() gave.
    void pop() {
        if (at_ < batch_.size())
            ++at_;
    }
    // Why the reading stopped early; complete once peek() gave nullptr.
    RecordingError error() const;

private:
    static constexpr std::size_t Batch = 4096;
    static constexpr std::size_t AheadBatches = 4;

    void parse();
    // Waits for the parser's next batch; its first report, or nullptr.
    const Report* nextBatch();
    void finish();

    int fd_ = -1;
    int readError_ = 0;
    std::unique_ptr<RecordingParser> reader_;
    DeviceInfo device_;
    RecordingFormat format_ = RecordingFormat::Evemu;
    RecordingError error_;

    std::vector<Report> batch_; // the one being taken
    std::size_t at_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<Report>> ready_;
    // Batches taken, back to the parser: a fresh one of this size would be
    // fresh pages of memory, faulted in report by report.
    std::vector<std::vector<Report>> spare_;
    bool done_ = false;
    bool stop_ = false;
    std::thread parser_;
};

} // namespace capture
