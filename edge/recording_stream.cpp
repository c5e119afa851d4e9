/*
 * Parses a recording on a thread of its own while the caller takes reports one batch at a time.
 * The parser fills ready_ up to AheadBatches batches and then blocks. nextBatch takes the front
 * batch, hands the previous one back through spare_ for reuse and wakes the parser. done_ and
 * error_ are set under the mutex when parsing ends. The destructor sets stop_, wakes the parser
 * and joins it before closing the descriptor.
 */
#include "edge/recording_stream.h"

#include "capture/evemu_reader.h"
#include "edge/fd_stream.h"
#include "edge/recording_file.h"

#include <unistd.h>

#include <cerrno>

namespace capture {

RecordingStream::RecordingStream(const char* path) {
    const OpenedFile opened = OpenRecordingToRead(path);
    if (opened.fd < 0) {
        error_.osError = opened.error;
        done_ = true;
        return;
    }
    fd_ = opened.fd;
    // There is no cancel flag here, so this waits for as long as a pipe has no writer.
    WaitForWriter(fd_, nullptr);
    reader_ = std::make_unique<EvemuReader>(
        [this, source = FdSource(fd_)](char* buffer, std::size_t size) {
            const std::ptrdiff_t n = source(buffer, size);
            if (n < 0)
                readError_ = errno;
            return n;
        });
    // A header that does not read starts no thread, so error_ is written before any other thread
    // exists.
    if (!reader_->readHeader()) {
        finish();
        done_ = true;
        return;
    }
    device_ = reader_->device();
    parser_ = std::thread([this] { parse(); });
}

RecordingStream::~RecordingStream() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (parser_.joinable())
        parser_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

// Runs on the parsing thread: the reader is its own from here on.
void RecordingStream::parse() {
    std::vector<Report> batch;
    for (;;) {
        batch.reserve(Batch);
        const bool more = reader_->nextReports(batch, Batch) > 0;
        std::unique_lock lock(mutex_);
        if (!more) {
            finish();
            done_ = true;
            changed_.notify_all();
            return;
        }
        // Blocks while AheadBatches batches are waiting, which caps the memory at that many.
        changed_.wait(lock, [this] { return stop_ || ready_.size() < AheadBatches; });
        if (stop_)
            return;
        ready_.push_back(std::move(batch));
        batch = {};
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
        changed_.notify_all();
    }
}

// Keeps why the reader stopped; under the lock once the thread runs.
void RecordingStream::finish() {
    if (reader_->error() == EvemuError::Read) {
        error_.osError = readError_ != 0 ? readError_ : EIO;
    } else if (reader_->error() != EvemuError::None) {
        error_.error = reader_->error();
        error_.line = reader_->errorLine();
    } else {
        error_.cutLine = reader_->cutLine();
    }
}

const Report* RecordingStream::nextBatch() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ || !ready_.empty(); });
    if (ready_.empty())
        return nullptr;
    // On the first call there is no batch yet to give back.
    if (batch_.capacity() > 0) {
        batch_.clear();
        spare_.push_back(std::move(batch_));
    }
    batch_ = std::move(ready_.front());
    ready_.pop_front();
    at_ = 0;
    changed_.notify_all();
    return &batch_[at_];
}

RecordingError RecordingStream::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

} // namespace capture
