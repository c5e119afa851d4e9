/*
 * Wraps a descriptor as the byte source and sink that readers and writers take; both repeat a call
 * that a signal interrupted, and a failed call leaves its errno for the caller to read.
 */
#include "edge/fd_stream.h"

#include <unistd.h>

#include <cerrno>

namespace capture {

ByteSource FdSource(int fd) {
    return [fd](char* buffer, std::size_t size) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0 || errno != EINTR)
                return n < 0 ? -1 : n;
        }
    };
}

ByteSink FdSink(int fd) {
    return [fd](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            // A write that took no bytes also fails, and errno stays as the call left it.
            if (n <= 0)
                return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    };
}

} // namespace capture
