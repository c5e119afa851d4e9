#include "capture/byte_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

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

ByteSource StreamSource(std::istream& in) {
    return [&in](char* buffer, std::size_t size) -> std::ptrdiff_t {
        in.read(buffer, std::streamsize(size));
        const std::streamsize n = in.gcount();
        if (n == 0 && in.bad())
            return -1;
        return n;
    };
}

ByteSource MemorySource(std::string_view data, std::size_t piece) {
    piece = std::max<std::size_t>(piece, 1);
    return [data, piece](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
        const std::size_t n = std::min({size, piece, data.size()});
        if (n > 0)
            std::memcpy(buffer, data.data(), n);
        data.remove_prefix(n);
        return std::ptrdiff_t(n);
    };
}

ByteSink FdSink(int fd) {
    return [fd](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    };
}

ByteSink StreamSink(std::ostream& out) {
    return [&out](std::string_view bytes) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    };
}

} // namespace capture
