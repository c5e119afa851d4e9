#include "edge/file_writing.h"

#include "edge/fd_stream.h"
#include "edge/recording_file.h"

#include <unistd.h>

#include <cerrno>

namespace capture {

int WriteFileThrough(const char* path, const std::function<bool(const ByteSink&)>& write) {
    const OpenedFile opened = OpenRecordingToWrite(path);
    if (opened.fd < 0)
        return opened.error;
    int error = 0;
    const ByteSink fileSink = FdSink(opened.fd);
    const ByteSink sink = [&](std::string_view bytes) {
        const bool written = fileSink(bytes);
        if (!written && error == 0)
            error = errno != 0 ? errno : EIO;
        return written;
    };
    const bool written = write(sink);
    // close() reports what delayed allocation found (a full disk on NFS).
    if (::close(opened.fd) != 0 && error == 0)
        error = errno;
    if (!written && error == 0)
        error = EIO;
    return error;
}

} // namespace capture
