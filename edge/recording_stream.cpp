#include "edge/recording_stream.h"

#include "capture/evemu_reader.h"
#include "edge/fd_stream.h"
#include "edge/recording_file.h"

#include <unistd.h>

#include <cerrno>

namespace capture {

namespace {

constexpr std::size_t Batch = 4096;

} // namespace

RecordingStream::RecordingStream(const char* path) {
    const OpenedFile opened = OpenRecordingToRead(path);
    if (opened.fd < 0) {
        openError_.osError = opened.error;
        return;
    }
    fd_ = opened.fd;
    reader_ = std::make_unique<EvemuReader>(
        [this, source = FdSource(fd_)](char* buffer, std::size_t size) {
            const std::ptrdiff_t n = source(buffer, size);
            if (n < 0)
                readError_ = errno;
            return n;
        });
    reader_->readHeader();
    batch_.reserve(Batch);
}

RecordingStream::~RecordingStream() {
    reader_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

const DeviceInfo& RecordingStream::device() const {
    return reader_ ? reader_->device() : none_;
}

bool RecordingStream::fill() {
    batch_.clear();
    at_ = 0;
    return reader_ && reader_->nextReports(batch_, Batch) > 0;
}

const Report* RecordingStream::peek() {
    if (at_ == batch_.size() && !fill())
        return nullptr;
    return &batch_[at_];
}

void RecordingStream::pop() {
    if (at_ < batch_.size())
        ++at_;
}

RecordingError RecordingStream::error() const {
    if (!reader_)
        return openError_;
    RecordingError result;
    if (reader_->error() == EvemuError::Read)
        result.osError = readError_ != 0 ? readError_ : EIO;
    else if (reader_->error() != EvemuError::None) {
        result.error = reader_->error();
        result.line = reader_->errorLine();
    }
    return result;
}

} // namespace capture
