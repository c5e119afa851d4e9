/*
 * Streams a recording through the parser to a consumer's callbacks. It opens the file, waits for a
 * pipe's writer and reads the header, then decodes reports in batches and checks the cancel flag
 * before each one. The parser reads through a source that counts bytes for progress. That source
 * also keeps the errno of a failed read, which the parser itself does not hand back.
 */
#include "edge/recording_reader.h"

#include "capture/recording_parser.h"
#include "edge/fd_stream.h"
#include "edge/recording_file.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace capture {

namespace {

// Reports decoded between two looks at the cancel flag: a few hundred
// kilobytes of text, so that cancelling is felt at once.
constexpr std::size_t Batch = 8192;

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    // Closes the descriptor on every return below, whether cancelled or not.
    ~Fd() { ::close(fd); }
};

} // namespace

RecordingError ReadRecordingFile(const char* path, const RecordingConsumer& consumer) {
    RecordingError result;
    const OpenedFile opened = OpenRecordingToRead(path);
    if (opened.fd < 0) {
        result.osError = opened.error;
        return result;
    }
    const Fd file{opened.fd};
    // For a pipe, this waits until a writer has come; a cancel here means nothing has been read.
    if (!WaitForWriter(file.fd, consumer.cancel)) {
        result.cancelled = true;
        return result;
    }
    std::uint64_t read = 0;
    int readError = 0;
    RecordingParser reader(
        [&read, &readError, source = FdSource(file.fd)](char* buffer, std::size_t size) {
            const std::ptrdiff_t n = source(buffer, size);
            if (n > 0)
                read += std::uint64_t(n);
            else if (n < 0)
                readError = errno;
            return n;
        },
        consumer.chosen);
    auto cancelled = [&] { return consumer.cancel && consumer.cancel->load(); };
    // When the header does not read, device is not called and the error is left to the result
    // chosen below.
    if (reader.readHeader() && consumer.device)
        consumer.device(reader.device());
    std::vector<Report> batch;
    batch.reserve(Batch);
    while (!cancelled() && reader.nextReports(batch, Batch) > 0) {
        if (consumer.reports)
            consumer.reports(batch);
        batch.clear();
        if (consumer.progress)
            consumer.progress(read, opened.size);
    }
    // A cancel takes precedence over a read error, and a read error over the parser's own error,
    // so decoded runs only after a reading that ended cleanly.
    if (cancelled()) {
        result.cancelled = true;
    } else if (reader.readFailed()) {
        result.osError = readError != 0 ? readError : EIO;
    } else {
        result = reader.error();
        if (!result.failed() && consumer.decoded)
            consumer.decoded(reader.decoderCounts());
    }
    return result;
}

} // namespace capture
